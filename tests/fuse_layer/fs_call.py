"""Makes one file system call and prints OK (or the value asked for) or the name of its errno.

Usage: fs_call.py CALL ARGS...; the calls are the keys of CALLS below.
"""
import ctypes
import errno
import os
import sys

AT_FDCWD = -100
RENAME_NOREPLACE = 1


def rename_noreplace(source, target):
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.renameat2(AT_FDCWD, source.encode(), AT_FDCWD, target.encode(), RENAME_NOREPLACE) != 0:
        code = ctypes.get_errno()
        raise OSError(code, os.strerror(code))


def create(path, flags):
    os.close(os.open(path, os.O_WRONLY | os.O_CREAT | flags, 0o644))


def pwrite(path, offset):
    fd = os.open(path, os.O_WRONLY)
    try:
        os.pwrite(fd, b"x", int(offset))
    finally:
        os.close(fd)


def mtime(path):
    ns = os.stat(path).st_mtime_ns
    return f"{ns // 1_000_000_000}.{ns % 1_000_000_000:09d}"


CALLS = {
    "chmod": lambda path, mode: os.chmod(path, int(mode, 8)),
    "chown": lambda path, uid, gid: os.chown(path, int(uid), int(gid)),
    "create": lambda path: create(path, 0),
    "create_excl": lambda path: create(path, os.O_EXCL),
    "mkdir": os.mkdir,
    "rmdir": os.rmdir,
    "rename": os.rename,
    "rename_noreplace": rename_noreplace,
    "truncate": lambda path, size: os.truncate(path, int(size)),
    "pwrite": pwrite,
    "symlink": os.symlink,
    "link": os.link,
    "lookup": os.lstat,
    "mtime": mtime,
    "mode": lambda path: oct(os.stat(path).st_mode & 0o7777),
    "list": lambda path: " ".join(sorted(os.listdir(path))),
}


def main():
    call, *args = sys.argv[1:]
    try:
        value = CALLS[call](*args)
    except OSError as error:
        print(errno.errorcode.get(error.errno, str(error.errno)))
        return
    print("OK" if value is None or not isinstance(value, str) else value)


main()
