#pragma once
// The 130-column text layouts of the contract-note window, one class each over its family
// routine; the window's table of layouts (notes/text/layouts.cpp) finds them by name.

#include "notes/text/contfo/one_sided.h"
#include "notes/text/contfo/rule_totals.h"
#include "notes/text/contfo/two_sided.h"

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

}  // namespace notes::contfo
