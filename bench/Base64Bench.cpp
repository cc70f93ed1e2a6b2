// B64_Encode and B64_Decode on 16 MiB beside OpenSSL's EVP_EncodeBlock and EVP_DecodeBlock in the
// same run. Ours allocate their result block on every call; OpenSSL's write into a buffer that the
// caller made once, so the ratios count our allocation against us.
#include <benchmark/benchmark.h>

#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Ratio.hpp"
#include "crypt/Base64.hpp"

namespace {

// 16 << 20 is 16,777,216 bytes; base64 turns each 3 bytes into 4 characters, so the text is
// ceil(16,777,216 / 3) * 4 = 22,369,624 characters.
constexpr std::size_t DataSize = std::size_t{16} << 20;

// Random bytes, the same in every run.
const std::vector<unsigned char>& Data()
{
    // A function-local static is built once, on the first call, and the fixed seed gives the same
    // bytes in every run and every benchmark.
    static const std::vector<unsigned char> data = [] {
        std::vector<unsigned char> bytes(DataSize);
        std::mt19937 random(20240611);
        for (unsigned char& byte : bytes)
            byte = static_cast<unsigned char>(random());
        return bytes;
    }();
    return data;
}

const std::string& Text()
{
    static const std::string text = [] {
        char* const block = B64_Encode(Data().data(), Data().size());
        // A null result leaves the text empty, and both decode benchmarks then skip with their
        // error.
        std::string encoded = block != nullptr ? block : "";
        B64_Free(block);
        return encoded;
    }();
    return text;
}

void BM_B64_Encode(benchmark::State& state)
{
    const std::vector<unsigned char>& data = Data();
    for (auto _ : state) {
        char* const text = B64_Encode(data.data(), data.size());
        if (text == nullptr)
            state.SkipWithError("out of memory");
        // Keeps the encode from being dropped as unused work.
        benchmark::DoNotOptimize(text);
        B64_Free(text);
    }
    // Throughput is counted in raw input bytes, the same measure the OpenSSL run uses, so the two
    // rates compare directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

void BM_OpenSSL_EncodeBlock(benchmark::State& state)
{
    const std::vector<unsigned char>& data = Data();
    // EVP_EncodeBlock writes the same 4-per-3 characters plus a terminating NUL, hence the extra
    // byte.
    std::vector<unsigned char> text(Text().size() + 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(EVP_EncodeBlock(text.data(), data.data(), static_cast<int>(data.size())));
        // Makes the writes into text count as observable, so the encode is not dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

void BM_B64_Decode(benchmark::State& state)
{
    const std::string& text = Text();
    for (auto _ : state) {
        std::size_t size = 0;
        unsigned char* const data = B64_Decode(text.c_str(), text.size(), &size);
        if (data == nullptr || size != DataSize)
            state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(data);
        B64_Free(data);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * DataSize));
}

void BM_OpenSSL_DecodeBlock(benchmark::State& state)
{
    const std::string& text = Text();
    // EVP_DecodeBlock does not subtract padding: 22,369,624 characters give 16,777,218 bytes,
    // since 16,777,216 leaves one byte over and ends in two pad characters. The 3 extra bytes hold
    // those, and the check below uses < for the same reason.
    std::vector<unsigned char> data(DataSize + 3);
    for (auto _ : state) {
        const int size = EVP_DecodeBlock(data.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                         static_cast<int>(text.size()));
        if (size < static_cast<int>(DataSize))
            state.SkipWithError("decoding failed");
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * DataSize));
}

}  // namespace

BENCHMARK(BM_B64_Encode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSSL_EncodeBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_B64_Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSSL_DecodeBlock)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    using namespace benchsupport;
    // Each ratio divides best per-iteration times; above 1 means ours is slower, and a benchmark
    // that was filtered out or skipped leaves its figure unprinted.
    return RunAndPrintFigures(argc, argv, [](const BestTimes& times) {
        PrintFigure("B64_Encode / EVP_EncodeBlock, 16 MiB", times.Ratio("BM_B64_Encode", "BM_OpenSSL_EncodeBlock"),
                    AsRatio, AtMost(1));
        PrintFigure("B64_Decode / EVP_DecodeBlock, 16 MiB", times.Ratio("BM_B64_Decode", "BM_OpenSSL_DecodeBlock"),
                    AsRatio, AtMost(1));
    });
}
