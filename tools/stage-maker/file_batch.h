// The files of one run of the stage maker, written as one: each goes to a
// temporary beside its place, and only when every one of them is whole are
// they renamed in. A run that fails leaves the old files as they were.
#pragma once

#include <string>
#include <vector>

struct FileBatch {
    std::string suffix;               // ends every temporary's name; one per run
    std::vector<std::string> places;  // written and waiting, in order

    FileBatch();  // the suffix of this process's run
};

// Where `place` is written until the batch is renamed in. The same in a child
// forked after the batch was made, so the child can write it for the parent.
std::string TemporaryFor(const FileBatch& batch, const std::string& place);

// Writes `contents` whole to `path`: every write and the close checked.
// False with "path: the system's reason", and nothing left at `path`.
bool WriteWholeFile(const std::string& path, const std::string& contents, std::string& error);

// Writes the temporary of `place` and adds it to the batch.
bool WriteIntoBatch(FileBatch& batch, const std::string& place, const std::string& contents, std::string& error);

// Renames every temporary in. A place that cannot take its file (a folder
// there, say) fails the whole batch before any is renamed.
bool CommitBatch(FileBatch& batch, std::string& error);

// Removes every temporary; the places keep what they held.
void DiscardBatch(FileBatch& batch);
