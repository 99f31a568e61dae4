/*
 * Lays out a note's lines in pages, into a file or a string, and turns database values into the
 * text and decimals they show. beginNote keeps the header and footer callbacks and writes the
 * first page top. Lines then add to counter_, and reaching the frame's capacity closes the page
 * and opens the next with the same callbacks. endNote fills up the last page and closes it.
 */
#include "notes/text/contract_note_text.h"

#include <utility>

#include <QDate>

#include "common/text/date_text.h"
#include "common/text/number_forms.h"

namespace notes {

// Blanks go after the text: "AB" at width 4 becomes "AB  ". The caller's own string is widened,
// and longer text is not cut.
QString LPAD(QString& text, int width) {
    if (text.size() < width) text.resize(width, QLatin1Char(' '));
    return text;
}

QString RPAD(QString& text, int width) {
    // as_const selects the const overload; without it this function would call itself without end.
    if (text.size() < width) text = RPAD(std::as_const(text), width);
    return text;
}

QString LPAD(const QString& text, int width) {
    if (text.size() >= width) return text;
    QString t;
    t.reserve(width);
    t += text;
    t.resize(width, QLatin1Char(' '));
    return t;
}

QString RPAD(const QString& text, int width) {
    if (text.size() >= width) return text;
    QString t(width - text.size(), QLatin1Char(' '));
    t += text;
    return t;
}

db::Decimal valueOf(const QVariant& v) {
    if (v.isNull()) return db::Decimal(0);
    return db::decimalFromText(v.toString());
}

QString amountText(const QVariant& v) { return v.isNull() ? QStringLiteral("0.00") : common::fixedTwoText(v.toString()); }

QString plainText(const QVariant& v) {
    if (v.isNull()) return QString();
    const QString text = v.toString();
    return text.trimmed().isEmpty() ? QString() : common::plainNumberText(text);
}

QString cellText(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

QString dayText(const QVariant& v) {
    if (v.isNull()) return QString();
    return common::dateText(v.toDate());
}

QString ruleText(int blanks, int dashes) { return QString(blanks, QLatin1Char(' ')) + QString(dashes, QLatin1Char('-')); }

ContractNoteText::ContractNoteText(report::TextFile& file, const TextFrame& frame) : file_(&file), frame_(frame) {}

ContractNoteText::ContractNoteText(QString& text, const TextFrame& frame, bool firstPageOfFile)
    : text_(&text), frame_(frame), firstPageOfFile_(firstPageOfFile) {}

void ContractNoteText::write(const QString& text) {
    if (text_) {
        // Taken before any form feed or text is added, so the run can insert a form feed owed by
        // the previous part exactly here.
        if (firstLineAt_ < 0) firstLineAt_ = text_->size();
        if (leadingFormFeed_) *text_ += QLatin1Char('\f');
        *text_ += text;
        *text_ += QLatin1String("\r\n");
    } else if (leadingFormFeed_) {
        file_->line(QLatin1Char('\f') + text);
    } else {
        file_->line(text);
    }
    leadingFormFeed_ = false;
}

void ContractNoteText::raw(const QString& text) {
    if (text_) *text_ += text;
    else file_->text(text);
}

void ContractNoteText::uncounted(const QString& line) { write(line); }

void ContractNoteText::beginNote(std::function<QStringList(bool)> header, std::function<QStringList()> footer) {
    header_ = std::move(header);
    footer_ = std::move(footer);
    firstPageOfNote_ = true;
    page_ = 0;
    pageTop();
}

void ContractNoteText::pageTop() {
    // A negative firstTopMargin means the file's first page has the usual margin.
    const int margin = firstPageOfFile_ && frame_.firstTopMargin >= 0 ? frame_.firstTopMargin : frame_.topMargin;
    for (int i = 0; i < margin; ++i) write(QString());
    ++page_;
    if (header_)
        for (const QString& l : header_(firstPageOfNote_)) write(l);
    for (int i = 0; i < frame_.gap; ++i) write(QString());
    firstPageOfFile_ = false;
    firstPageOfNote_ = false;
    // Margin, header and gap do not count, so capacity covers only the lines after them.
    counter_ = 0;
}

void ContractNoteText::closePage(bool noteEnd) {
    for (int i = 0; i < frame_.bottomMargin; ++i) write(QString());
    if (footer_)
        for (const QString& l : footer_()) write(l);
    switch (noteEnd && frame_.noteEndsWithFormFeedLine ? TextFrame::Closing::FormFeedLine : frame_.closing) {
        case TextFrame::Closing::FormFeedLine: write(QStringLiteral("\f")); break;
        // Nothing is written yet: the next line written, whichever it is, starts with the form
        // feed.
        case TextFrame::Closing::LeadingFormFeed: leadingFormFeed_ = true; break;
        case TextFrame::Closing::None: break;
    }
    counter_ = 0;
}

void ContractNoteText::test() {
    // The page turns as soon as it is full: at capacity 40, the 40th counted line already brings
    // the next page top.
    if (counter_ < frame_.capacity) return;
    closePage();
    pageTop();
}

void ContractNoteText::line(const QString& text, int weight) {
    write(text);
    counter_ += weight;
    test();
}

// Tested only after the last line, so a group is never split but may run past capacity.
void ContractNoteText::group(const QStringList& lines) {
    for (const QString& l : lines) write(l);
    counter_ += static_cast<int>(lines.size());
    test();
}

void ContractNoteText::lineUntested(const QString& text) {
    write(text);
    ++counter_;
}

void ContractNoteText::blankCounted(int n) {
    for (int i = 0; i < n; ++i) line(QString());
}

void ContractNoteText::endNote() {
    // With fillBelow 30, fillTarget 40 and 25 lines counted, 15 blanks follow; write leaves
    // counter_ alone, so they turn no page.
    if (counter_ < frame_.fillBelow)
        for (int i = counter_; i < frame_.fillTarget; ++i) write(QString());
    closePage(true);
}

}  // namespace notes
