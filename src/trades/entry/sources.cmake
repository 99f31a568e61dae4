# Trade entry and editing: the trade grid's lines, the listing, the line checks, the save, the
# brokerage of one line, the two trade edit windows and the close-out trade window.
set(SOURCES
  trade_lines.h trade_lines.cpp
  line_brokerage.h line_brokerage.cpp
  trade_listing.h trade_listing.cpp
  trade_save.h trade_save.cpp
  trade_grid.h trade_grid.cpp
  edit_rights.h edit_rights.cpp
  trade_edit_form.h trade_edit_form.cpp
  TradeEditNew.h TradeEditNew.cpp
  TradeEditBFNew.h TradeEditBFNew.cpp
  CloseOutTrade.h CloseOutTrade.cpp
)
