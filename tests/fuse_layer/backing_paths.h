#pragma once

#include <string>
#include <string_view>

// Where a path of the served file system lies in the backing folder.
namespace tamsel::fuse_layer {

// The path below the backing folder (opened as `root`) for a served path such as "/a/b",
// relative to `root`; "." for "/". With `fold_case`, each name that is not there as written is
// matched against the folder's entries without regard to case and the stored name is used, as
// FAT does; a name with no match stays as written, for a file about to be made.
std::string backing_path(int root, std::string_view path, bool fold_case);

// The last name of a served path: "b" for "/a/b".
std::string_view last_name(std::string_view path);

// The backing path of the folder holding `backing`: "a" for "a/b", "." for "b".
std::string parent_path(const std::string& backing);

// The backing path of `name` in the folder of `backing`: "a/c" for "a/b" and "c".
std::string sibling_path(const std::string& backing, std::string_view name);

}  // namespace tamsel::fuse_layer
