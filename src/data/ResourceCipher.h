#pragma once

#include <string>
#include <vector>

// The game's read step of the resource reader: whole-file reads of images and text files are
// deciphered with the global cipher instance right after reading.

// True when the extension (from the last '.' to the end, any letter case) is .png, .jpg,
// .jpeg or .txt.
bool isEncipheredResource(const std::string& path);

// Deciphers the bytes in place when the path names an enciphered type.
void decipherResource(const std::string& path, std::vector<unsigned char>& bytes);

// Installs decipherResource as the read filter of engine::FileUtils.
void installResourceCipher();
