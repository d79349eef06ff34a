#include "notes/NotesStore.h"

#include "notes/Cp936Codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <pugixml.hpp>

#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace notes {

namespace {

// A new file starts from this document; the string table holds the same text.
constexpr const char *kEmptyDocument = "<Messages></Messages>";

// Raw end-of-line handling keeps a lone CR of a hand-written file visible to
// the writer, which then escapes it instead of splitting the line; a note of
// spaces alone is text, not indentation.
constexpr unsigned kParseOptions =
    (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;
constexpr unsigned kFormat =
    pugi::format_raw | pugi::format_no_declaration | pugi::format_no_empty_element_tags;

QString toQString(const pugi::char_t *text)
{
    return QString::fromUtf8(text);
}

std::string toUtf8(const QString &text)
{
    return text.toStdString();
}

// The text content of an element: its text and that of all its descendants.
QString textContent(const pugi::xml_node &node)
{
    QString text;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += toQString(child.value());
        else if (child.type() == pugi::node_element)
            text += textContent(child);
    }
    return text;
}

void setTextContent(pugi::xml_node node, const QString &text)
{
    while (pugi::xml_node child = node.first_child())
        node.remove_child(child);
    if (!text.isEmpty())
        node.append_child(pugi::node_pcdata).set_value(toUtf8(text).c_str());
}

// Children of the root that carry a date: the value of their first
// attribute, as the file's UTF-8 bytes, so that a large file need not
// become strings to be searched.
template <class Visit>
void forEachDatedChild(const pugi::xml_document &document, Visit visit)
{
    for (pugi::xml_node child : document.document_element().children()) {
        if (child.type() != pugi::node_element)
            continue;
        const pugi::xml_attribute first = child.first_attribute();
        if (first)
            visit(child, first.value());
    }
}

// The first Message element below the root whose Date attribute is `key`,
// in document order and at any depth. The root itself is never chosen: its
// text is every note.
pugi::xml_node selectNote(pugi::xml_document &document, const QString &key)
{
    const std::string wanted = toUtf8(key);
    return document.document_element().find_node([&](const pugi::xml_node &node) {
        return node.type() == pugi::node_element && std::string_view(node.name()) == "Message"
            && node.attribute("Date") && std::string_view(node.attribute("Date").value()) == wanted;
    });
}

QString storedText(const QString &typed)
{
    const QString token = NotesStore::kLineBreakToken.toString();
    QString text = typed;
    text.replace(QStringLiteral("\r\n"), token);
    // Lone CR and LF are line breaks too; left raw they would split the
    // document over two lines and the reader would lose everything after.
    text.replace(QLatin1Char('\r'), token);
    text.replace(QLatin1Char('\n'), token);
    return text;
}

class StringWriter : public pugi::xml_writer {
public:
    void write(const void *data, size_t size) override
    {
        out.append(static_cast<const char *>(data), size);
    }
    std::string out;
};

// Which file is at `path` and when it last changed; empty when there is none.
QByteArray fileFingerprint(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QByteArray::number(qulonglong(st.st_dev)) + ':' + QByteArray::number(qulonglong(st.st_ino)) + ':'
        + QByteArray::number(qlonglong(st.st_size)) + ':' + QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.'
        + QByteArray::number(qlonglong(st.st_mtim.tv_nsec)) + ':' + QByteArray::number(qlonglong(st.st_ctim.tv_sec))
        + '.' + QByteArray::number(qlonglong(st.st_ctim.tv_nsec)) + ':' + QByteArray::number(st.st_mode);
}

} // namespace

NotesStore::NotesStore(QString filePath) : m_filePath(std::move(filePath)) {}

QString NotesStore::MakeDateKey(int year, int month, int day)
{
    return QStringLiteral("%1%2%3")
        .arg(year)
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

NotesStore::FileState NotesStore::load(pugi::xml_document &document, QByteArray &buffer) const
{
    document.reset();
    const QFileInfo info(m_filePath);
    if (!info.exists() && !info.isSymLink())
        return FileState::Absent;
    QFile file(m_filePath);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        return FileState::Unreadable;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return FileState::Unreadable;
    // Only the first line counts; its end may be CR LF.
    QByteArrayView line(bytes);
    if (const qsizetype end = line.indexOf('\n'); end >= 0)
        line = line.first(end);
    if (line.endsWith('\r'))
        line.chop(1);

    std::optional<QByteArray> utf8 = Cp936Codec::decodeToUtf8(line);
    if (!utf8)
        return FileState::Malformed;
    buffer = std::move(*utf8);
    const pugi::xml_parse_result parsed =
        document.load_buffer_inplace(buffer.data(), size_t(buffer.size()), kParseOptions, pugi::encoding_utf8);
    if (!parsed || !document.document_element()) {
        document.reset();
        return FileState::Malformed;
    }
    return FileState::Loaded;
}

NotesStore::Note NotesStore::ReadNote(const QString &key) const
{
    pugi::xml_document document;
    QByteArray buffer;
    Note note;
    if (load(document, buffer) != FileState::Loaded)
        return note;
    const std::string wanted = toUtf8(key);
    pugi::xml_node last;
    forEachDatedChild(document, [&](const pugi::xml_node &child, const pugi::char_t *date) {
        if (wanted == date)
            last = child;
    });
    if (last) {
        note.found = true;
        note.text = textContent(last);
    }
    note.text.replace(kLineBreakToken.toString(), QStringLiteral("\r\n"));
    return note;
}

NotesStore::Dates NotesStore::readNoteDates() const
{
    const QByteArray fingerprint = fileFingerprint(m_filePath);
    if (!fingerprint.isEmpty() && fingerprint == m_datesFingerprint)
        return m_dates;
    pugi::xml_document document;
    QByteArray buffer;
    Dates result;
    result.state = load(document, buffer);
    if (result.state == FileState::Loaded)
        forEachDatedChild(document, [&](const pugi::xml_node &, const pugi::char_t *date) {
            result.dates.append(toQString(date));
        });
    m_datesFingerprint = fingerprint;
    m_dates = result;
    return result;
}

NotesStore::ChangeResult NotesStore::WriteNote(const QString &key, const QString &text)
{
    const QString stored = storedText(text);
    return change([&](pugi::xml_document &document) {
        if (pugi::xml_node note = selectNote(document, key)) {
            setTextContent(note, stored);
            return;
        }
        pugi::xml_node note = document.document_element().append_child("Message");
        setTextContent(note, stored);
        note.append_attribute("Date").set_value(toUtf8(key).c_str());
    });
}

NotesStore::ChangeResult NotesStore::DeleteNote(const QString &key)
{
    return change([&](pugi::xml_document &document) {
        pugi::xml_node root = document.document_element();
        pugi::xml_node note = selectNote(document, key);
        // Only a child of the root is removed, as the selection may reach deeper.
        if (note && note.parent() == root)
            root.remove_child(note);
    });
}

NotesStore::ChangeResult NotesStore::change(const std::function<void(pugi::xml_document &)> &edit)
{
    pugi::xml_document document;
    QByteArray buffer;
    switch (load(document, buffer)) {
    case FileState::Unreadable:
        return ChangeResult::RefusedUnreadable;
    case FileState::Malformed:
        return ChangeResult::RefusedMalformed;
    case FileState::Absent:
        document.load_string(kEmptyDocument, kParseOptions);
        break;
    case FileState::Loaded:
        break;
    }
    edit(document);
    return save(document, size_t(buffer.size())) ? ChangeResult::Done : ChangeResult::WriteFailed;
}

bool NotesStore::save(const pugi::xml_document &document, size_t sizeHint) const
{
    StringWriter writer;
    writer.out.reserve(sizeHint + sizeHint / 4 + 256);
    document.save(writer, "", kFormat, pugi::encoding_utf8);
    // Whatever line breaks are left (only a file written by another hand
    // has them) become references, so the document stays on one line.
    const std::string_view written(writer.out);
    if (written.find('\r') != std::string_view::npos || written.find('\n') != std::string_view::npos) {
        std::string escaped;
        escaped.reserve(writer.out.size() + 64);
        for (char c : writer.out) {
            if (c == '\r')
                escaped += "&#13;";
            else if (c == '\n')
                escaped += "&#10;";
            else
                escaped += c;
        }
        writer.out.swap(escaped);
    }
    const std::optional<QByteArray> bytes =
        Cp936Codec::encodeXmlUtf8(QByteArrayView(writer.out.data(), qsizetype(writer.out.size())));
    if (!bytes)
        return false;

    const QFileInfo info(m_filePath);
    if (info.exists() && ::access(QFile::encodeName(m_filePath).constData(), W_OK) != 0)
        return false; // a file made read-only stays as it is
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    // The new text goes to a file beside the old one, flushed to disk, and
    // only then takes the old one's place: a failure at any point leaves the
    // old notes whole.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(*bytes) != bytes->size()) {
        file.cancelWriting();
        return false;
    }
    if (!file.flush() || (m_beforeReplace && !m_beforeReplace())) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

} // namespace notes
