#pragma once

#include <cstdio>
#include <string>

// `bubble --import-levels FILE`: opens the save in the data folder, reads FILE (at most
// LevelImporter::MAX_DOCUMENT_BYTES), stores every sound level of it as the level's edited
// copy and reports what was taken and refused on `out`. Returns the exit code: 0 when FILE
// could be read as a level document, 2 when not (the reason on `err`, nothing stored), 1 when
// the save cannot be opened.
class ImportCommand {
public:
    static int run(const std::string& file, std::FILE* out, std::FILE* err);
};
