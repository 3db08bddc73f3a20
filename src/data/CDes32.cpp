/*
 * Keeps one key slot for each of the two shared instances; each accessor builds its instance from
 * its slot on the first call and returns that same one afterwards.
 */
#include "data/CDes32.h"

namespace sun {

namespace {
unsigned long g_keyGlobal = 0;
unsigned long g_keyDevice = 0;
}  // namespace

void CDes32::setKeyGlobal(unsigned long key) {
    g_keyGlobal = key;
}

void CDes32::setKeyDevice(unsigned long key) {
    g_keyDevice = key;
}

CDes32* CDes32::getInstanceGlobal() {
    static CDes32* instance = new CDes32(g_keyGlobal);
    return instance;
}

CDes32* CDes32::getInstanceDevice() {
    static CDes32* instance = new CDes32(g_keyDevice);
    return instance;
}

void CDes32::Encrypt(const unsigned char* src, unsigned char* dst, unsigned long length) const {
    // Key 0x1234 and length 16 give 0x34 ^ 0x10 = 0x24.
    const unsigned char k = static_cast<unsigned char>((m_key & 0xFFu) ^ (length & 0xFFu));
    for (unsigned long i = 0; i < length; ++i) {
        dst[i] = static_cast<unsigned char>(src[i] ^ k);
    }
}

}  // namespace sun
