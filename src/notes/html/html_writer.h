#pragma once
// The line writer of generated HTML: literals go in exactly as given, database values through one
// escaping call. The file is 8-bit Windows-1252 text, each line ended by CR LF, with no character
// set declared; it appears under its name only when complete.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace notes {

// A database text made safe inside HTML: & < > and " escaped. NULL gives the empty text.
QString esc(const QVariant& value);
// The same, but a NULL or empty value prints as one blank.
QString escOrBlank(const QVariant& value);

// An image address a note may carry: an http or https address, or a file of the program folder
// (its path, absolute or relative to that folder, or a file: address); empty for anything else.
QString acceptedImageSource(const QVariant& value);
// The src attribute of such an image, quoted and escaped: src="..." (src="" for none).
QString imageSourceAttribute(const QVariant& value);

// The notes' line of the regulator's logo (the parameter REGULATOR_LOGO_URL), 75 by 75 pixels,
// followed by six line breaks; without an address, the line breaks alone.
QString regulatorLogoLine(const QVariant& url);

class HtmlWriter {
public:
    HtmlWriter() = default;
    // A writer of lines already made.
    explicit HtmlWriter(QStringList lines) : lines_(std::move(lines)) {}
    // One line, written exactly; a line may hold CR LF of its own.
    HtmlWriter& line(const QString& text);
    const QStringList& lines() const { return lines_; }
    // The file's bytes.
    QByteArray bytes() const;
    // Writes the lines to a temporary file beside the target and renames it over the target, so a
    // failure leaves no partial file. Throws files::FileError.
    void save(const QString& path) const;
    // The same for a file's bytes made before.
    static void save(const QString& path, const QByteArray& bytes);

private:
    QStringList lines_;
};

}  // namespace notes
