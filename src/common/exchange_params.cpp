#include "common/exchange_params.h"
#include <stdexcept>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace common {

void LoadExchangeParameters(QString& exchange) { throw std::logic_error("not yet"); }
QString GetBseFoExchange() { throw std::logic_error("not yet"); }
void FillExchangeCombo(QComboBox* combo) { throw std::logic_error("not yet"); }
QString GetExchangeLetter(const QString& exchange) { throw std::logic_error("not yet"); }
QString GetClearingMemberId(QString& exchange) { throw std::logic_error("not yet"); }
QString GetClearingBank(QString& exchange) { throw std::logic_error("not yet"); }
QString GetTradingMemberId(QString& exchange) { throw std::logic_error("not yet"); }
QString GetSecMarginControl(QString& exchange) { throw std::logic_error("not yet"); }
int GetMtmDays() { throw std::logic_error("not yet"); }
QString GetStampDutyControl() { throw std::logic_error("not yet"); }
QString GetFoFolder() { throw std::logic_error("not yet"); }
QString GetBseTradingMemberId() { throw std::logic_error("not yet"); }
QString GetNseTradingMemberId() { throw std::logic_error("not yet"); }
bool IsOwnClearingMemberId(const QString& id) { throw std::logic_error("not yet"); }
bool IsTrnxTaxInOtherCharges() { throw std::logic_error("not yet"); }
bool IsStampDutyInTax2() { throw std::logic_error("not yet"); }
double GetServiceTaxRate(const QString& date, const QSqlDatabase& con) { throw std::logic_error("not yet"); }
bool IsDateLocked(const QDate& date, const QString& userId) { throw std::logic_error("not yet"); }
ExchangeParameters& exchangeParameters() { static ExchangeParameters p; return p; }

}  // namespace common
