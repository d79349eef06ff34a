#include "notes/Cp936Codec.h"

#include <array>
#include <cstring>
#include <vector>

#include <iconv.h>

namespace notes {

namespace {

constexpr const char *kCodePage = "CP936";
constexpr unsigned kLeadFirst = 0x81, kLeadLast = 0xFE;
constexpr unsigned kTrailFirst = 0x40, kTrailLast = 0xFE;
constexpr unsigned kTrailCount = kTrailLast - kTrailFirst + 1;

// What the page holds on Windows, where the notes files come from, beyond
// what the C library's converter reads: the euro sign at 0x80, the byte 0xFF
// alone, and the three user-defined areas, which Windows lays one after the
// other, row by row, onto the Private Use Area from U+E000 (0x7F is never a
// trail byte). A file with one such character must read and be written back
// with the same bytes.
struct SingleByte {
    unsigned byte;
    char16_t unit;
};
constexpr SingleByte kWindowsSingles[] = {{0x80, u'\u20AC'}, {0xFF, u'\uF8F5'}};

struct UserDefinedArea {
    unsigned leadFirst, leadLast, trailFirst, trailLast;
};
constexpr UserDefinedArea kUserDefinedAreas[] = {
    {0xAA, 0xAF, 0xA1, 0xFE},
    {0xF8, 0xFE, 0xA1, 0xFE},
    {0xA1, 0xA7, 0x40, 0xA0},
};
constexpr char16_t kUserDefinedFirst = u'\uE000';

class Converter {
public:
    Converter(const char *to, const char *from) : m_handle(iconv_open(to, from)) {}
    ~Converter()
    {
        if (ok())
            iconv_close(m_handle);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    bool ok() const { return m_handle != reinterpret_cast<iconv_t>(-1); }

    // Converts one character; false when it has no conversion.
    bool convert(const char *in, size_t inSize, char *out, size_t outSize, size_t &written)
    {
        char *inPtr = const_cast<char *>(in);
        char *outPtr = out;
        size_t outLeft = outSize;
        const bool ok = iconv(m_handle, &inPtr, &inSize, &outPtr, &outLeft) != size_t(-1) && inSize == 0;
        iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        written = outSize - outLeft;
        return ok;
    }

private:
    iconv_t m_handle;
};

// The code page as tables, taken once from the C library's converter: going
// through iconv a character at a time is far too slow for a file of
// thousands of notes. Every character of the page is in the Basic
// Multilingual Plane; 0 marks "no character".
struct Tables {
    bool ok = false;
    std::array<char16_t, 256> single{};  // bytes 0x80-0xFF that stand alone
    std::vector<char16_t> pairs;         // lead 0x81-0xFE x trail 0x40-0xFE
    std::vector<quint16> encode;         // UTF-16 unit -> code (one byte when < 0x100)
};

char16_t unitOf(const char *utf16le)
{
    return char16_t(static_cast<unsigned char>(utf16le[0]) | (static_cast<unsigned char>(utf16le[1]) << 8));
}

// These codes are Windows' whatever the converter makes of them.
void addWindowsCodes(Tables &t)
{
    for (const SingleByte &s : kWindowsSingles) {
        t.single[s.byte] = s.unit;
        t.encode[s.unit] = quint16(s.byte);
    }
    char16_t unit = kUserDefinedFirst;
    for (const UserDefinedArea &area : kUserDefinedAreas) {
        for (unsigned lead = area.leadFirst; lead <= area.leadLast; ++lead) {
            for (unsigned trail = area.trailFirst; trail <= area.trailLast; ++trail) {
                if (trail == 0x7F)
                    continue;
                t.pairs[(lead - kLeadFirst) * kTrailCount + (trail - kTrailFirst)] = unit;
                t.encode[unit] = quint16((lead << 8) | trail);
                ++unit;
            }
        }
    }
}

Tables buildTables()
{
    Tables t;
    Converter decoder("UTF-16LE", kCodePage);
    Converter encoder(kCodePage, "UTF-16LE");
    if (!decoder.ok() || !encoder.ok())
        return t;
    t.pairs.assign((kLeadLast - kLeadFirst + 1) * kTrailCount, 0);
    t.encode.assign(0x10000, 0);
    std::vector<bool> seenTwice(0x10000, false);
    char out[8];
    size_t written = 0;
    const auto learn = [&](char16_t unit, quint16 code) {
        if (t.encode[unit] != 0)
            seenTwice[unit] = true;
        else
            t.encode[unit] = code;
    };
    for (unsigned b = 0x80; b <= 0xFF; ++b) {
        const char in[1] = {char(b)};
        if (decoder.convert(in, 1, out, sizeof out, written) && written == 2) {
            t.single[b] = unitOf(out);
            learn(t.single[b], quint16(b));
        }
    }
    for (unsigned lead = kLeadFirst; lead <= kLeadLast; ++lead) {
        for (unsigned trail = kTrailFirst; trail <= kTrailLast; ++trail) {
            if (trail == 0x7F)
                continue;
            const char in[2] = {char(lead), char(trail)};
            if (decoder.convert(in, 2, out, sizeof out, written) && written == 2) {
                const char16_t unit = unitOf(out);
                t.pairs[(lead - kLeadFirst) * kTrailCount + (trail - kTrailFirst)] = unit;
                learn(unit, quint16((lead << 8) | trail));
            }
        }
    }
    // Where two codes read as one character, write the one the converter writes.
    for (unsigned unit = 0; unit < 0x10000; ++unit) {
        if (!seenTwice[unit])
            continue;
        const char in[2] = {char(unit & 0xFF), char(unit >> 8)};
        if (encoder.convert(in, 2, out, sizeof out, written) && (written == 1 || written == 2))
            t.encode[unit] = written == 1 ? quint16(static_cast<unsigned char>(out[0]))
                                          : quint16((static_cast<unsigned char>(out[0]) << 8)
                                                    | static_cast<unsigned char>(out[1]));
    }
    addWindowsCodes(t);
    t.ok = true;
    return t;
}

const Tables &tables()
{
    static const Tables t = buildTables();
    return t;
}

char *putUtf8(char *out, char16_t unit)
{
    if (unit < 0x80) {
        *out++ = char(unit);
    } else if (unit < 0x800) {
        *out++ = char(0xC0 | (unit >> 6));
        *out++ = char(0x80 | (unit & 0x3F));
    } else {
        *out++ = char(0xE0 | (unit >> 12));
        *out++ = char(0x80 | ((unit >> 6) & 0x3F));
        *out++ = char(0x80 | (unit & 0x3F));
    }
    return out;
}

// Reads one code point of valid UTF-8 (it comes from our own serialiser or
// from QString::toUtf8) and moves past it.
quint32 nextCodePoint(const unsigned char *&p, const unsigned char *end)
{
    const unsigned lead = *p++;
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    quint32 cp = more == 3 ? (lead & 0x07) : more == 2 ? (lead & 0x0F) : more == 1 ? (lead & 0x1F) : lead;
    for (; more > 0 && p < end; --more)
        cp = (cp << 6) | (*p++ & 0x3F);
    return cp;
}

} // namespace

std::optional<QByteArray> Cp936Codec::decodeToUtf8(QByteArrayView bytes)
{
    const Tables &t = tables();
    if (!t.ok)
        return std::nullopt;
    // At most three bytes of UTF-8 per byte read.
    QByteArray result(bytes.size() * 3, Qt::Uninitialized);
    char *out = result.data();
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        const unsigned b = *p;
        if (b < 0x80) {
            *out++ = char(b);
            ++p;
        } else if (t.single[b] != 0) {
            out = putUtf8(out, t.single[b]);
            ++p;
        } else {
            if (b < kLeadFirst || b > kLeadLast || p + 1 >= end)
                return std::nullopt;
            const unsigned trail = p[1];
            if (trail < kTrailFirst || trail > kTrailLast)
                return std::nullopt;
            const char16_t unit = t.pairs[(b - kLeadFirst) * kTrailCount + (trail - kTrailFirst)];
            if (unit == 0)
                return std::nullopt;
            out = putUtf8(out, unit);
            p += 2;
        }
    }
    result.truncate(out - result.data());
    return result;
}

std::optional<QByteArray> Cp936Codec::encodeXml(const QString &xml)
{
    return encodeXmlUtf8(xml.toUtf8());
}

std::optional<QByteArray> Cp936Codec::encodeXmlUtf8(QByteArrayView utf8)
{
    const Tables &t = tables();
    if (!t.ok)
        return std::nullopt;
    // A reference takes at most four bytes per byte of UTF-8 ("&#2047;" for two).
    QByteArray result(utf8.size() * 4 + 16, Qt::Uninitialized);
    char *out = result.data();
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *end = p + utf8.size();
    while (p < end) {
        if (*p < 0x80) {
            *out++ = char(*p++);
            continue;
        }
        const quint32 cp = nextCodePoint(p, end);
        const quint16 code = cp < 0x10000 ? t.encode[cp] : 0;
        if (code == 0) {
            // No code in the page: a reference, which any XML reader restores.
            const QByteArray reference = "&#" + QByteArray::number(cp) + ';';
            std::memcpy(out, reference.constData(), size_t(reference.size()));
            out += reference.size();
        } else if (code < 0x100) {
            *out++ = char(code);
        } else {
            *out++ = char(code >> 8);
            *out++ = char(code & 0xFF);
        }
    }
    result.truncate(out - result.data());
    return result;
}

} // namespace notes
