#include "common/text_helpers.h"
#include <stdexcept>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace common {

void CheckDateBox(QLineEdit* box) { throw std::logic_error("not yet"); }
bool NormalizeDateText(QString& text) { throw std::logic_error("not yet"); }
void SelectAllText(QLineEdit* box) { throw std::logic_error("not yet"); }
void ClearFormControls(QWidget* window) { throw std::logic_error("not yet"); }
void ClearTextBoxes(QWidget* window) { throw std::logic_error("not yet"); }
QString PadLeftLong(qint32 number, int width) { throw std::logic_error("not yet"); }
QString PadLeftDouble(double number, int width) { throw std::logic_error("not yet"); }
QString PadRight(QString& text, int width) { throw std::logic_error("not yet"); }
QString JoinNameParts(const QString& first, const QString& middle, const QString& last) { throw std::logic_error("not yet"); }
bool IsValidPinCode(const QVariant& value) { throw std::logic_error("not yet"); }
bool IsValidPanNo(const QVariant& value) { throw std::logic_error("not yet"); }

}  // namespace common
