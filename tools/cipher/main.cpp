// cipher IN OUT [IN OUT ...]: writes each IN enciphered with the global key to its OUT (an OUT
// may be its IN). Several pairs in one run keep the resource build from starting 480 processes.

#include <cstdio>
#include <vector>

#include "data/CDes32.h"

namespace {

bool readAll(const char* path, std::vector<unsigned char>& bytes) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        return false;
    }
    unsigned char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

bool writeAll(const char* path, const std::vector<unsigned char>& bytes) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) {
        return false;
    }
    const bool ok =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 != 1) {
        std::fprintf(stderr, "usage: cipher IN OUT [IN OUT ...]\n");
        return 2;
    }
    sun::CDes32::setKeyGlobal(BUBBLE_KEY_GLOBAL);
    for (int i = 1; i + 1 < argc; i += 2) {
        std::vector<unsigned char> bytes;
        if (!readAll(argv[i], bytes)) {
            std::fprintf(stderr, "cipher: cannot read %s\n", argv[i]);
            return 1;
        }
        sun::CDes32::getInstanceGlobal()->Encrypt(bytes.data(), bytes.data(), bytes.size());
        if (!writeAll(argv[i + 1], bytes)) {
            std::fprintf(stderr, "cipher: cannot write %s\n", argv[i + 1]);
            return 1;
        }
    }
    return 0;
}
