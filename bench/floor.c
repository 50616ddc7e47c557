/* The metadata floor of an unchanged rerun: walk SRC and stat every file on both sides.
 * Each folder is opened relative to its parent and each file is stat'ed relative to its
 * folder on both sides, the cheapest way the kernel offers. Nothing is kept.
 * Usage: floor SRC DST   (prints the number of files found on both sides) */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static long long matched;

static void walk(int src_fd, int dst_fd) {
    DIR *listing = fdopendir(src_fd);
    if (listing == NULL) {
        close(src_fd);
        return;
    }
    struct dirent *entry;
    while ((entry = readdir(listing)) != NULL) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
        if (entry->d_type == DT_DIR) {
            int sub_src = openat(dirfd(listing), name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (sub_src < 0) continue;
            int sub_dst = dst_fd < 0 ? -1 : openat(dst_fd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            walk(sub_src, sub_dst);
            if (sub_dst >= 0) close(sub_dst);
            continue;
        }
        struct stat src_info, dst_info;
        if (fstatat(dirfd(listing), name, &src_info, 0) != 0) continue;
        if (dst_fd >= 0 && fstatat(dst_fd, name, &dst_info, 0) == 0) ++matched;
    }
    closedir(listing);
}

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: floor SRC DST\n");
        return 64;
    }
    int src_fd = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int dst_fd = open(argv[2], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (src_fd < 0 || dst_fd < 0) {
        perror("floor");
        return 1;
    }
    walk(src_fd, dst_fd);
    close(dst_fd);
    printf("%lld\n", matched);
    return 0;
}
