#include "notes/NotesStore.h"

#include "notes/Cp936Codec.h"
#include "notes/NotesFileLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <pugixml.hpp>

#include <string>
#include <vector>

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

// The children that hold the note of the day `key`, in document order. The
// reader, the writer and the delete all go by these, so that a file with a
// day twice is changed where it was read.
std::vector<pugi::xml_node> notesOfDay(const pugi::xml_document &document, const QString &key)
{
    const std::string wanted = toUtf8(key);
    std::vector<pugi::xml_node> notes;
    forEachDatedChild(document, [&](const pugi::xml_node &child, const pugi::char_t *date) {
        if (wanted == date)
            notes.push_back(child);
    });
    return notes;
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

// Line breaks are kept off the document's line by the writer, which turns
// them into character references; inside a CDATA section a reference would
// be read as its own text, so such a section is cut there and the line break
// goes between the pieces as plain text.
void splitLineBreaksOutOfCdata(pugi::xml_node node)
{
    for (pugi::xml_node child = node.first_child(); child;) {
        const pugi::xml_node next = child.next_sibling();
        if (child.type() == pugi::node_element) {
            splitLineBreaksOutOfCdata(child);
        } else if (child.type() == pugi::node_cdata) {
            const std::string_view value(child.value());
            if (value.find_first_of("\r\n") != std::string_view::npos) {
                size_t from = 0;
                while (from < value.size()) {
                    const bool lineBreak = value[from] == '\r' || value[from] == '\n';
                    const size_t to = lineBreak ? value.find_first_not_of("\r\n", from)
                                                : value.find_first_of("\r\n", from);
                    const size_t end = to == std::string_view::npos ? value.size() : to;
                    node.insert_child_before(lineBreak ? pugi::node_pcdata : pugi::node_cdata, child)
                        .set_value(std::string(value.substr(from, end - from)).c_str());
                    from = end;
                }
                node.remove_child(child);
            }
        }
        child = next;
    }
}

// A file that nobody may write has been made read-only on purpose; that
// holds for the superuser too, whom the permission check alone would let
// through.
bool isReadOnly(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(name.constData(), W_OK) != 0;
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

NotesStore::FileState NotesStore::readFirstLine(QByteArray &line) const
{
    line.clear();
    const QFileInfo info(m_filePath);
    if (!info.exists() && !info.isSymLink())
        return FileState::Absent;
    QFile file(m_filePath);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        return FileState::Unreadable;
    line = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        line.clear();
        return FileState::Unreadable;
    }
    // Only the first line counts; its end may be CR LF.
    if (const qsizetype end = line.indexOf('\n'); end >= 0)
        line.truncate(end);
    if (line.endsWith('\r'))
        line.chop(1);
    return FileState::Loaded;
}

NotesStore::FileState NotesStore::load(pugi::xml_document &document, QByteArray &buffer) const
{
    QByteArray line;
    const FileState state = readFirstLine(line);
    return state == FileState::Loaded ? parse(document, line, buffer) : state;
}

NotesStore::FileState NotesStore::parse(pugi::xml_document &document, QByteArrayView line, QByteArray &buffer)
{
    document.reset();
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
    const std::vector<pugi::xml_node> notes = notesOfDay(document, key);
    if (!notes.empty()) {
        note.found = true;
        note.text = textContent(notes.back());
    }
    note.text.replace(kLineBreakToken.toString(), QStringLiteral("\r\n"));
    return note;
}

NotesStore::Dates NotesStore::readNoteDates() const
{
    QByteArray line;
    Dates result;
    result.state = readFirstLine(line);
    if (result.state != FileState::Loaded)
        return result;
    if (m_datesLine && *m_datesLine == line)
        return m_dates;
    pugi::xml_document document;
    QByteArray buffer;
    result.state = parse(document, line, buffer);
    rememberDates(line, document, result.state);
    return m_dates;
}

void NotesStore::rememberDates(const QByteArray &line, const pugi::xml_document &document, FileState state) const
{
    m_dates = Dates{state, {}};
    if (state == FileState::Loaded)
        forEachDatedChild(document, [&](const pugi::xml_node &, const pugi::char_t *date) {
            m_dates.dates.append(toQString(date));
        });
    m_datesLine = line;
}

NotesStore::ChangeResult NotesStore::WriteNote(const QString &key, const QString &text)
{
    const QString stored = storedText(text);
    return change([&](pugi::xml_document &document) {
        pugi::xml_node root = document.document_element();
        std::vector<pugi::xml_node> notes = notesOfDay(document, key);
        if (notes.empty()) {
            pugi::xml_node note = root.append_child("Message");
            setTextContent(note, stored);
            note.append_attribute("Date").set_value(toUtf8(key).c_str());
            return;
        }
        setTextContent(notes.back(), stored);
        notes.pop_back();
        for (const pugi::xml_node &duplicate : notes)
            root.remove_child(duplicate);
    });
}

NotesStore::ChangeResult NotesStore::DeleteNote(const QString &key)
{
    return change([&](pugi::xml_document &document) {
        pugi::xml_node root = document.document_element();
        for (const pugi::xml_node &note : notesOfDay(document, key))
            root.remove_child(note);
    });
}

NotesStore::ChangeResult NotesStore::change(const std::function<void(pugi::xml_document &)> &edit)
{
    // The lock's file lives beside the notes file, so the folder comes first.
    if (!QDir().mkpath(QFileInfo(m_filePath).absolutePath()))
        return ChangeResult::WriteFailed;
    // Another run may have saved since we last read: the file is read again
    // under the lock, so its notes are all in what is written back.
    const NotesFileLock lock(m_filePath, m_lockWait);
    switch (lock.status()) {
    case NotesFileLock::Status::Held:
        break;
    case NotesFileLock::Status::Busy:
        return ChangeResult::Busy;
    case NotesFileLock::Status::Failed:
        return ChangeResult::WriteFailed;
    }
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
    splitLineBreaksOutOfCdata(document);
    const std::optional<QByteArray> written = save(document, size_t(buffer.size()));
    if (!written)
        return ChangeResult::WriteFailed;
    rememberDates(*written, document, FileState::Loaded);
    return ChangeResult::Done;
}

std::optional<QByteArray> NotesStore::save(const pugi::xml_document &document, size_t sizeHint) const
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
    if (!bytes || isReadOnly(m_filePath))
        return std::nullopt;
    // The new text goes to a file beside the old one, flushed to disk, and
    // only then takes the old one's place: a failure at any point leaves the
    // old notes whole.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return std::nullopt;
    if (file.write(*bytes) != bytes->size()) {
        file.cancelWriting();
        return std::nullopt;
    }
    if (!file.flush() || (m_beforeReplace && !m_beforeReplace())) {
        file.cancelWriting();
        file.commit();
        return std::nullopt;
    }
    if (!file.commit())
        return std::nullopt;
    return bytes;
}

} // namespace notes
