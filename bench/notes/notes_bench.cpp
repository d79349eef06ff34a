/*
 * Times the notes store on a file of 10,000 notes: reading one note, saving one, and collecting
 * the dates behind the marks of three months. The benchmarks share one temporary file, written by
 * whichever runs first before its timed loop begins, so no timing includes the setup. Saves go to
 * that shared file too, under a day it already holds.
 */
#include "notes/Cp936Codec.h"
#include "notes/DayStates.h"
#include "notes/NotesStore.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The last day is 2027-05-18; the note read and saved below, 20130518, is number 4886 counting
// from 0, near the middle.
constexpr int kNotes = 10000;

// A notes file of kNotes days in a row from 2000-01-01, each note two short
// lines of Chinese text.
class NotesFile {
public:
    NotesFile() : m_store(m_dir.filePath(QStringLiteral("message.xml")))
    {
        QString xml = QStringLiteral("<Messages>");
        QDate day(2000, 1, 1);
        for (int i = 0; i < kNotes; ++i, day = day.addDays(1)) {
            xml += QStringLiteral("<Message Date=\"%1\">第%2条：开会\\kestrelonline带上材料</Message>")
                       .arg(notes::NotesStore::MakeDateKey(day.year(), day.month(), day.day()))
                       .arg(i);
        }
        xml += QStringLiteral("</Messages>");
        QFile file(m_store.filePath());
        // A failed encoding becomes an empty array, so zero bytes are written and the program
        // stops here.
        if (!file.open(QIODevice::WriteOnly) || file.write(notes::Cp936Codec::encodeXml(xml).value_or("")) <= 0)
            qFatal("cannot write the notes file");
    }
    notes::NotesStore &store() { return m_store; }

private:
    // Must stay declared before m_store, whose path is taken from it during construction.
    QTemporaryDir m_dir;
    notes::NotesStore m_store;
};

NotesFile &notesFile()
{
    static NotesFile file;
    return file;
}

void ReadOneNote(benchmark::State &state)
{
    notes::NotesStore &store = notesFile().store();
    for (auto _ : state) {
        auto note = store.ReadNote(QStringLiteral("20130518"));
        benchmark::DoNotOptimize(note);
    }
}
BENCHMARK(ReadOneNote)->Unit(benchmark::kMillisecond);

void SaveOneNote(benchmark::State &state)
{
    notes::NotesStore &store = notesFile().store();
    int i = 0;
    for (auto _ : state) {
        // The counter gives each save within a run a different text.
        const auto result = store.WriteNote(QStringLiteral("20130518"), QStringLiteral("改过%1次").arg(++i));
        if (result != notes::NotesStore::ChangeResult::Done)
            state.SkipWithError("save failed");
    }
}
BENCHMARK(SaveOneNote)->Unit(benchmark::kMillisecond);

void MarksOfThreeMonths(benchmark::State &state)
{
    notes::NotesStore &store = notesFile().store();
    for (auto _ : state) {
        const QStringList dates = store.ReadNoteDates();
        auto masks = notes::DayStates::compute(dates, 2013, 4, 3);
        benchmark::DoNotOptimize(masks);
    }
}
BENCHMARK(MarksOfThreeMonths)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
