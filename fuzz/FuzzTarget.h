// The entry function every fuzz target defines; the replay driver and libFuzzer both call it.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace kiv::fuzz {

inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A broken promise of the reader under test: aborts, so libFuzzer and the replay both report it.
[[noreturn]] void fault(const char* what);

} // namespace kiv::fuzz
