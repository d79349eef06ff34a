// kestrel-stamp: writes the program-integrity checksum into the reserved
// field of a linked executable (see src/healthcheck/probes/IntegrityChecksum.h).
//
//   kestrel-stamp FILE          stamp FILE in place
//   kestrel-stamp --check FILE  exit 0 when FILE's stamp matches its content

#include "healthcheck/probes/IntegrityField.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int fail(const std::string &message)
{
    std::fprintf(stderr, "kestrel-stamp: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check)
        return fail("usage: kestrel-stamp [--check] FILE");
    const std::string path = argv[argc - 1];

    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail("cannot read " + path);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();

    unsigned char marker[integrity::kMarkerSize];
    integrity::reservedMarker(marker);
    const auto field = integrity::findField(bytes.data(), bytes.size(), marker);
    if (!field)
        return fail(path + ": no single reserved field (is the integrity probe linked in?)");

    const std::uint64_t sum = integrity::checksum(bytes.data(), bytes.size(), *field + integrity::kMarkerSize,
                                                  integrity::kChecksumSize);
    if (check) {
        const bool ok = integrity::storedChecksum(bytes.data(), *field) == sum;
        std::printf("%s: %s\n", path.c_str(), ok ? "intact" : "changed or not stamped");
        return ok ? 0 : 2;
    }

    integrity::writeChecksum(bytes.data(), *field, sum);
    // Written in place so that the file keeps its permissions and identity.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!out)
        return fail("cannot write " + path);
    out.seekp(static_cast<std::streamoff>(*field + integrity::kMarkerSize));
    out.write(reinterpret_cast<const char *>(bytes.data() + *field + integrity::kMarkerSize),
              integrity::kChecksumSize);
    if (!out.flush())
        return fail("cannot write " + path);
    return 0;
}
