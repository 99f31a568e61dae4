#include "common/db_helpers.h"
#include <stdexcept>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace common {

void ShowDbError(const std::exception& e, QWidget* parent) { throw std::logic_error("not yet"); }
void ShowDbError(const QString& errorText, QWidget* parent) { throw std::logic_error("not yet"); }
bool TableExists(const QString& table) { throw std::logic_error("not yet"); }
bool DbTableExists(const QString& table) { throw std::logic_error("not yet"); }
bool ColumnExists(const QString& table, const QString& column) { throw std::logic_error("not yet"); }
bool TriggerExists(const QString& trigger) { throw std::logic_error("not yet"); }
bool IndexExists(const QString& index, const QString& owner) { throw std::logic_error("not yet"); }
QString GetColumnNullable(const QString& table, const QString& column) { throw std::logic_error("not yet"); }
qint64 NextSequenceNo() { throw std::logic_error("not yet"); }
double DbRound(double value, int places) { throw std::logic_error("not yet"); }
qint32 DbCeil(double value) { throw std::logic_error("not yet"); }
double RoundUpPaise(double value) { throw std::logic_error("not yet"); }
QDate GetServerDate() { throw std::logic_error("not yet"); }
QString GetServerDateText() { throw std::logic_error("not yet"); }
QDate ToDbDate(const QString& text) { throw std::logic_error("not yet"); }

}  // namespace common
