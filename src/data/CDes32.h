#pragma once

namespace sun {

// The resource cipher: a one-byte xor whose byte mixes the key's low byte with the length's low
// byte. Applying it twice gives the input back.
class CDes32 {
public:
    explicit CDes32(unsigned long key) : m_key(key) {}

    // Set both keys at start-up before the first resource is read: an instance keeps the key
    // its slot held when it was first asked for.
    static void setKeyGlobal(unsigned long key);
    static void setKeyDevice(unsigned long key);
    static CDes32* getInstanceGlobal();
    static CDes32* getInstanceDevice();

    // dst may equal src.
    void Encrypt(const unsigned char* src, unsigned char* dst, unsigned long length) const;

    unsigned long getKey() const { return m_key; }

private:
    unsigned long m_key;
};

}  // namespace sun
