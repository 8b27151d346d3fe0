// SHA-256 against the examples of FIPS 180-4 and the NIST test vectors.

#include "platform/Sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The lengths matter because SHA-256 works in blocks of 64 bytes and adds at least 9 bytes of
// padding. A message of 55 bytes just fills one block (55 + 9 = 64), one of 56 spills into a
// second, and 1000000 bytes are exactly 15625 blocks, so the padding gets a block of its own.
TEST(Sha256, GivesTheStandardDigests) {
    const struct {
        std::string message;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqr"
         "lmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {std::string(55, 'x'), "d5e285683cd4efc02d021a5c62014694958901005d6f71e89e0989fac77e4072"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sha256Hex(c.message), c.digest) << c.message.size() << " bytes";
    }
}

// Bytes given in pieces of any size give the digest of the whole.
TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
    std::string message;
    for (int i = 0; i < 5000; ++i) {
        // Without i / 13 the bytes would repeat every 256, and blocks mixed up at that distance
        // would go unnoticed.
        message += static_cast<char>(i * 7 + i / 13);
    }
    // 63, 64 and 65 lie around the block size, so pieces end just before, on and just after a
    // block's end.
    for (std::size_t piece : {1u, 3u, 63u, 64u, 65u, 1000u}) {
        Sha256 hash;
        for (std::size_t at = 0; at < message.size(); at += piece) {
            // substr shortens the last piece: with pieces of 3, the 5000 bytes end in one of 2.
            hash.Update(std::string_view(message).substr(at, piece));
        }
        Sha256 whole;
        whole.Update(message);
        EXPECT_EQ(hash.Finish(), whole.Finish()) << piece;
    }
}

} // namespace
