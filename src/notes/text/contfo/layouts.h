#pragma once
// The 130-column text layouts of the contract-note window, one class each over its family
// routine; the window's table of layouts (notes/text/layouts.cpp) finds them by name.

#include "notes/text/contfo/one_sided.h"
#include "notes/text/contfo/rule_totals.h"
#include "notes/text/contfo/signatory.h"
#include "notes/text/contfo/stamp_duty.h"
#include "notes/text/contfo/two_sided.h"
#include "notes/text/contfo/wide.h"

namespace notes::contfo {

// The reference layout and its one-sided family.
class BRUNA : public OneSidedNote { public: BRUNA(); };
class PELLO : public OneSidedNote { public: PELLO(); };
class FARSO : public OneSidedNote { public: FARSO(); };
class KAPRO : public OneSidedNote { public: KAPRO(); };
class LUMBO : public OneSidedNote { public: LUMBO(); };
class GRENTA : public OneSidedNote { public: GRENTA(); };
class HLV : public OneSidedNote { public: HLV(); };

// The two-sided family.
class KEZ : public TwoSidedNote { public: KEZ(); };
class Quintaro : public TwoSidedNote { public: Quintaro(); };

// Closed by the rule and the totals pair alone.
class TALVO : public RuleTotalsNote { public: TALVO(); };
class VARDO : public RuleTotalsNote { public: VARDO(); };

// The wide family.
class NOVIK : public WideNote { public: NOVIK(); };
class OSTRA : public WideNote { public: OSTRA(); };
class RUVAN : public WideNote { public: RUVAN(); };
class SALTIN : public WideNote { public: SALTIN(); };
class ULMA : public WideNote { public: ULMA(); };
class jorvina : public WideNote { public: jorvina(); };
class VESKA : public WideNote { public: VESKA(); };

// The trade lists with the stamp-duty control.
class PRAVEL_NEW : public StampDutyNote { public: PRAVEL_NEW(); };
class PRAVEL : public StampDutyNote { public: PRAVEL(); };
class Qirto : public StampDutyNote { public: Qirto(); };

// The trade lists closed by the daily bills' levies.
class MERIDO : public SignatoryNote { public: MERIDO(); };
class WIRLO : public SignatoryNote { public: WIRLO(); };
class ZEMBRA_BFO : public SignatoryNote { public: ZEMBRA_BFO(); };

// A layout of its own over the shared lines and look-ups: the branch and compliance block.
class YARNEL : public TextLayout {
public:
    QString name() const override { return QStringLiteral("YARNEL"); }
    TextFrame frame() const override;
    std::unique_ptr<TextLayout> fresh() const override { return std::make_unique<YARNEL>(); }
    RunStatements statements(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter) const override;
    void beginContract(ContractNoteText& out, const ContractContext& c) override;
    void trade(ContractNoteText& out, const ContractContext& c, const NoteRow& t) override;
    void endContract(ContractNoteText& out, const ContractContext& c) override;

private:
    NoteSums sums_;
    db::Decimal net_ = 0;
};

// A layout of its own: pages made by blank lines, the signatory's foot.
class WriteFile : public TextLayout {
public:
    QString name() const override { return QStringLiteral("WriteFile"); }
    TextFrame frame() const override;
    PrintStep printStep() const override { return PrintStep::Print; }
    std::unique_ptr<TextLayout> fresh() const override { return std::make_unique<WriteFile>(); }
    RunStatements statements(const QSqlDatabase& db, const QString& owner, const ContractNoteFilter& filter) const override;
    void beginContract(ContractNoteText& out, const ContractContext& c) override;
    void trade(ContractNoteText& out, const ContractContext& c, const NoteRow& t) override;
    void endContract(ContractNoteText& out, const ContractContext& c) override;

private:
    NoteSums sums_;
};

}  // namespace notes::contfo
