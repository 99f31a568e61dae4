#pragma once
// The text engine of the contract notes: the padding of fixed-width fields, the value forms of
// the layouts and the page frame every text layout shares, on the report layer's text writer
// (report.txt: Windows-1252, CR LF, written whole at commit).
//
// A page is its top (top margin, the note's header, a gap of blank lines), at most `capacity`
// counted body lines, and its foot (bottom margin, footer lines, then the form-feed line, or a
// form feed that leads the next page's first line, or nothing). The last page of a note is filled
// with blank lines up to the layout's target body before it is closed.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "platform/db/decimal.h"
#include "platform/report/report.h"

namespace notes {

// Left-justifies: blanks appended up to the width; a longer text comes back whole, never cut.
// The caller's text is padded too.
QString LPAD(QString& text, int width);
// Right-justifies: blanks put in front up to the width; never cuts; the caller's text is padded too.
QString RPAD(QString& text, int width);
// The same for values that are not kept.
QString LPAD(const QString& text, int width);
QString RPAD(const QString& text, int width);

// A database value as a number: NULL and empty text count as 0.
db::Decimal valueOf(const QVariant& v);
// A value as an amount "0.00" (a half away from zero; NULL as 0.00).
QString amountText(const QVariant& v);
// A value as its plain number text (quantities, numbers): no trailing zeros, NULL as empty.
QString plainText(const QVariant& v);
// A value as text, NULL as empty (times, codes, names as stored).
QString cellText(const QVariant& v);
// A date value as DD-MM-YYYY, empty when NULL.
QString dayText(const QVariant& v);
// n blanks and m dashes.
QString ruleText(int blanks, int dashes);

struct TextFrame {
    enum class Closing {
        FormFeedLine,     // a line holding only the form feed
        LeadingFormFeed,  // the form feed opens the next page's first line (none after the last)
        None,             // pages made of counted lines alone
    };
    int topMargin = 0;
    int firstTopMargin = -1;  // the file's first page; -1: as topMargin
    int gap = 0;              // blank lines after the header
    int capacity = 18;        // counted body lines of a page
    int fillBelow = 0;        // at a note's end, when the counter is below this ...
    int fillTarget = 0;       // ... this many blank lines less the counter are written
    int bottomMargin = 0;     // blank lines before the footer
    Closing closing = Closing::FormFeedLine;
    bool noteEndsWithFormFeedLine = false;  // the note's last page takes the form-feed line whatever `closing` says
};

class ContractNoteText {
public:
    ContractNoteText(report::TextFile& file, const TextFrame& frame);
    // A part of the file made apart, into `text` (CR LF line ends, as the file has them), to be
    // written after the parts before it; `firstPageOfFile`: it holds the file's first page top.
    ContractNoteText(QString& text, const TextFrame& frame, bool firstPageOfFile);

    // Where the text stands between notes, to go on from in another writer.
    struct Position {
        bool firstPageOfFile = true;
        bool formFeedOwed = false;  // the next line opens with the form feed
    };
    Position position() const { return {firstPageOfFile_, leadingFormFeed_}; }
    void resume(const Position& p) {
        firstPageOfFile_ = p.firstPageOfFile;
        leadingFormFeed_ = p.formFeedOwed;
    }
    // In a part: where its first line starts (-1: none written), the place of a form feed owed by
    // the part before it.
    qsizetype firstLineAt() const { return firstLineAt_; }

    // Lines outside any page (a layout's start of file).
    void uncounted(const QString& line);
    // Characters outside any page without a line end (a printer's control code).
    void raw(const QString& text);
    // Opens a note with its first page top. header(true) gives the first page's header lines,
    // header(false) those of its further pages; footer() the page foot's lines.
    void beginNote(std::function<QStringList(bool firstPage)> header, std::function<QStringList()> footer = {});
    // A counted body line (counting `weight`), then the page test.
    void line(const QString& text, int weight = 1);
    // Lines counted and tested together.
    void group(const QStringList& lines);
    // A counted body line without the page test after it.
    void lineUntested(const QString& text);
    void blankCounted(int n = 1);
    void rule(int blanks, int dashes) { line(ruleText(blanks, dashes)); }
    // Fills the last page and closes it.
    void endNote();

    int counter() const { return counter_; }
    // The page of the note being written, from 1 (a header may print it).
    int page() const { return page_; }

private:
    void write(const QString& text);
    void pageTop();
    void closePage(bool noteEnd = false);
    void test();

    report::TextFile* file_ = nullptr;
    QString* text_ = nullptr;  // a part's, or none
    qsizetype firstLineAt_ = -1;
    TextFrame frame_;
    std::function<QStringList(bool)> header_;
    std::function<QStringList()> footer_;
    bool firstPageOfFile_ = true;
    bool firstPageOfNote_ = true;
    bool leadingFormFeed_ = false;
    int counter_ = 0;
    int page_ = 0;
};

}  // namespace notes
