/*
 * Writes the lowest byte first: 0x1234 in two bytes becomes 34 12.
 */
#include "common/ByteWriter.h"

void ByteWriter::i8(int value) {
    u8(static_cast<uint8_t>(static_cast<int8_t>(value)));
}

void ByteWriter::little(uint64_t value, int width) {
    for (int k = 0; k < width; ++k) {
        out_.push_back(static_cast<uint8_t>(value >> (8 * k)));
    }
}
