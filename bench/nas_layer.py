"""What bench/run and bench/nas_ops share: Release builds (tamsel-backup-cli, tamsel_test_fs), a mount
of the layer that counts requests, and a seeded tree of small files."""
import json
import os
import random
import shutil
import signal
import subprocess
import time
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
BUILD = REPO / "build" / "bench"
BUILD_LAYER = REPO / "build" / "bench-layer"
SEED = 20240305


def build_release(folder, target, tests=False):
    """One target of a Release build without the window; the tests' switch builds tamsel_test_fs."""
    subprocess.run(["cmake", "-S", str(REPO), "-B", str(folder), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DTAMSEL_GUI=OFF", f"-DTAMSEL_TESTS={'ON' if tests else 'OFF'}"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(folder), "--target", target], check=True, stdout=subprocess.DEVNULL)
    return str(folder / "bin" / target)


def build_layer():
    """The layer in a build folder of its own, as it comes with the tests."""
    return build_release(BUILD_LAYER, "tamsel_test_fs", tests=True)


def generate_nas_tree(root, files):
    """Files of 1-64 KiB in folders of 50, two levels deep; the same bytes on every machine."""
    rng = random.Random(SEED)
    pool = rng.randbytes(1 << 20)
    for i in range(files):
        folder = root / f"d{i // 500:02d}" / f"s{i // 50 % 10:02d}"
        folder.mkdir(parents=True, exist_ok=True)
        size = rng.randint(1024, 64 * 1024)
        start = rng.randrange(len(pool) - size)
        (folder / f"f{i:05d}.dat").write_bytes(pool[start:start + size])


def replace_some(root, count):
    """Gives every tenth file new bytes and a new time, `count` files in all."""
    for path in sorted(root.rglob("*.dat"))[::10][:count]:
        path.write_bytes(path.read_bytes()[::-1] + b"changed")
        stamp = path.stat().st_mtime + 3600
        os.utime(path, (stamp, stamp))


class LayerMount:
    """tamsel_test_fs over an empty backing folder, counting every request, for a `with` block."""

    def __init__(self, binary, work, switches=()):
        self.binary = binary
        self.work = Path(work)
        self.switches = list(switches)
        self.mount_point = self.work / "mnt"
        self.backing = self.work / "backing"
        self.counters = self.work / "counts.json"

    def __enter__(self):
        shutil.rmtree(self.work, ignore_errors=True)
        self.backing.mkdir(parents=True)
        self.mount_point.mkdir()
        self.log = open(self.work / "layer.log", "wb")
        self.process = subprocess.Popen([self.binary, *self.switches, "--counters", str(self.counters),
                                         str(self.backing), str(self.mount_point)],
                                        stdout=self.log, stderr=subprocess.STDOUT)
        for _ in range(100):
            if os.path.ismount(self.mount_point):
                return self
            if self.process.poll() is not None:
                break
            time.sleep(0.05)
        self.__exit__(None, None, None)
        raise RuntimeError(f"tamsel_test_fs did not mount: {(self.work / 'layer.log').read_text()[:300]}")

    def __exit__(self, *_):
        if os.path.ismount(self.mount_point):
            subprocess.run(["fusermount3", "-u", str(self.mount_point)], check=False)
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()
        shutil.rmtree(self.work, ignore_errors=True)

    def _signal(self, number):
        """The layer writes its counts after the signal; the file's return tells it is done."""
        self.counters.unlink(missing_ok=True)
        self.process.send_signal(number)
        for _ in range(250):
            if self.counters.exists():
                return json.loads(self.counters.read_text())
            time.sleep(0.02)
        raise RuntimeError("tamsel_test_fs wrote no counts")

    def reset_counts(self):
        self._signal(signal.SIGUSR2)

    def counts(self):
        return self._signal(signal.SIGUSR1)
