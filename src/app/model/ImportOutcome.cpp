/*
 * Runs an importer and turns its end into banner text. The run's exceptions become the failure
 * text; otherwise the importer's two lists are kept, and successText() later joins them into one
 * line, once the caller knows whether any title is ready.
 */
#include "app/model/ImportOutcome.h"

#include <exception>

#include <QStringList>

#include "app/model/StringLists.h"
#include "core/importer/Importer.h"

namespace korv {

namespace {

// Spaces and tabs go from both ends; line breaks stay.
QString trimmed(const QString& text)
{
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

}  // namespace

ImportOutcome ImportOutcome::of(Importer& importer, const std::vector<std::filesystem::path>& folders)
{
    try {
        importer.run(folders);
        // The lists are read only after run() has returned, so a failed import reports neither.
        return {.done = importer.done(), .notes = importer.notes()};
    } catch (const Importer::Failure& failure) {
        // This text is shown as it is; other exceptions get a prefix to say what stopped.
        return {.failure = failure.text};
    } catch (const std::exception& error) {
        return {.failure = std::string("The import stopped: ") + error.what()};
    }
}

QString ImportOutcome::successText(bool anyReady) const
{
    QString text;
    if (!done.empty())
        text = QStringLiteral("Added: ") + stringList(done).join(QStringLiteral(", ")) + u'.';
    if (!notes.empty()) {
        if (!text.isEmpty())
            text += u' ';
        text += stringList(notes).join(u' ');
    }
    // With both lists empty the leading space would remain, so trimmed() turns " Ready to play."
    // into "Ready to play."
    if (anyReady)
        text += QStringLiteral(" Ready to play.");
    return trimmed(text);
}

}  // namespace korv
