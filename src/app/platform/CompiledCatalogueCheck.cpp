#include "app/platform/CompiledCatalogueCheck.h"

#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace qm {

namespace {

// The file's first bytes, as the reader compares them.
constexpr unsigned char kMagic[] = {0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                                    0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};
constexpr std::size_t kHeaderLength = 5; // a tag byte and a 32-bit length

// The block tags the reader knows.
constexpr std::uint8_t kContexts = 0x2f;
constexpr std::uint8_t kHashes = 0x42;
constexpr std::uint8_t kMessages = 0x69;
constexpr std::uint8_t kDependencies = 0x96;

// The field tags of a message.
constexpr std::uint8_t kEnd = 1;
constexpr std::uint8_t kTranslation = 3;
constexpr std::uint8_t kObsolete = 5;
constexpr std::uint8_t kSourceText = 6;
constexpr std::uint8_t kContext = 7;
constexpr std::uint8_t kComment = 8;

using Bytes = std::basic_string_view<unsigned char>;

std::uint32_t read32(const unsigned char* at)
{
    return qFromBigEndian<quint32>(at);
}

std::uint16_t read16(const unsigned char* at)
{
    return qFromBigEndian<quint16>(at);
}

// One message from its first field, as a look-up walks it: each field's length and contents inside the
// block. The reader stops at the end tag, at a tag it does not know and at the block's end (it checks
// only there), and at an odd translation length; a look-up may read every field before that.
bool soundMessage(Bytes block, std::size_t at)
{
    while (at < block.size()) {
        const std::uint8_t tag = block[at++];
        switch (tag) {
        case kEnd:
            return true;
        case kObsolete:
            at += 4;
            break;
        case kTranslation:
        case kSourceText:
        case kContext:
        case kComment: {
            if (block.size() - at < 4)
                return false;
            const std::uint32_t length = read32(block.data() + at);
            at += 4;
            // The reader takes a translation's length as a signed number and gives up on an odd one.
            if (tag == kTranslation && (length & 1) != 0)
                return true;
            if (length > block.size() - at)
                return false;
            // A comment's first byte is read even when it is empty.
            if (tag == kComment && length == 0 && at == block.size())
                return false;
            at += length;
            break;
        }
        default:
            return true;
        }
    }
    return true;
}

// The hash table: whole entries of a hash and an offset, each offset leading to a sound message. Each
// message is walked once, however many entries share it.
bool soundHashes(Bytes hashes, Bytes messages)
{
    if (hashes.size() % 8 != 0)
        return false;
    std::vector<std::uint32_t> offsets;
    offsets.reserve(hashes.size() / 8);
    for (std::size_t entry = 0; entry < hashes.size(); entry += 8) {
        const std::uint32_t offset = read32(hashes.data() + entry + 4);
        if (offset >= messages.size())
            return false;
        offsets.push_back(offset);
    }
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    for (const std::uint32_t offset : offsets) {
        if (!soundMessage(messages, offset))
            return false;
    }
    return true;
}

// The context table: a count of buckets (a look-up divides by it), the buckets, and from each bucket
// that is used a chain of length-prefixed names ending in a zero length, all inside the block. Chains
// may share their tails; each byte is walked once.
bool soundContexts(Bytes contexts)
{
    if (contexts.size() < 2)
        return false;
    const std::size_t buckets = read16(contexts.data());
    const std::size_t names = 2 + 2 * buckets;
    if (buckets == 0 || names > contexts.size())
        return false;
    std::vector<bool> walked(contexts.size(), false);
    for (std::size_t bucket = 0; bucket < buckets; ++bucket) {
        const std::size_t offset = read16(contexts.data() + 2 + 2 * bucket);
        if (offset == 0)
            continue;
        std::size_t at = names + 2 * offset;
        while (true) {
            if (at >= contexts.size())
                return false;
            if (walked[at])
                break;
            walked[at] = true;
            const std::size_t length = contexts[at];
            if (length == 0)
                break;
            if (length > contexts.size() - at - 1)
                return false;
            at += 1 + length;
        }
    }
    return true;
}

} // namespace

bool isSoundCatalogue(QByteArrayView bytes)
{
    const Bytes file(reinterpret_cast<const unsigned char*>(bytes.data()), std::size_t(bytes.size()));
    if (file.size() < sizeof kMagic || std::memcmp(file.data(), kMagic, sizeof kMagic) != 0)
        return false;
    // The blocks as the reader finds them: a header wherever more than a header's bytes are left, until
    // a zero tag or length; a later block of a tag replaces an earlier one.
    std::optional<Bytes> contexts;
    std::optional<Bytes> hashes;
    std::optional<Bytes> messages;
    std::size_t at = sizeof kMagic;
    while (file.size() - at > kHeaderLength) {
        const std::uint8_t tag = file[at];
        const std::uint32_t length = read32(file.data() + at + 1);
        at += kHeaderLength;
        if (tag == 0 || length == 0)
            break;
        if (length > file.size() - at)
            return false;
        const Bytes block = file.substr(at, length);
        if (tag == kContexts)
            contexts = block;
        else if (tag == kHashes)
            hashes = block;
        else if (tag == kMessages)
            messages = block;
        else if (tag == kDependencies)
            return false;
        at += length;
    }
    if (!hashes || !messages)
        return false;
    if (contexts && !soundContexts(*contexts))
        return false;
    return soundHashes(*hashes, *messages);
}

} // namespace qm
