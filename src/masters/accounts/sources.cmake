# Account heads and account masters: account heads, the group tree, users' groups, sub-branches,
# narrations and remarks, the branch and account pickers, the client master printing list.
set(SOURCES
  account_heads.cpp account_heads.h
  account_groups.cpp account_groups.h
  user_groups.cpp user_groups.h
  remarks_narrations.cpp remarks_narrations.h
  sub_branches.cpp sub_branches.h
  pick_lists.cpp pick_lists.h
  party_list.cpp party_list.h
  account_head_window.cpp account_head_window.h
  group_tree.cpp group_tree.h
  user_groups_window.cpp user_groups_window.h
  acheadmst.cpp acheadmst.h acheadmst.ui
  acheadmst_cap.cpp acheadmst_cap.h acheadmst_cap.ui
  RmksAdd.cpp RmksAdd.h RmksAdd.ui
  groupmst.cpp groupmst.h groupmst.ui
  grouphelp.cpp grouphelp.h grouphelp.ui
  GroupHelpNew.cpp GroupHelpNew.h GroupHelpNew.ui
  GroupHelp_Opbal.cpp GroupHelp_Opbal.h GroupHelp_Opbal.ui
  subbrmaint.cpp subbrmaint.h subbrmaint.ui
  branchhelp.cpp branchhelp.h branchhelp.ui
  subbranchhelp.cpp subbranchhelp.h subbranchhelp.ui
  BRHELP.cpp BRHELP.h BRHELP.ui
  useridhelp.cpp useridhelp.h useridhelp.ui
  Otherachelp.cpp Otherachelp.h Otherachelp.ui
  FrmAccountCodeHelp.cpp FrmAccountCodeHelp.h FrmAccountCodeHelp.ui
  BankAcHelp.cpp BankAcHelp.h BankAcHelp.ui
  NarrMst.cpp NarrMst.h NarrMst.ui
  partylist.cpp partylist.h partylist.ui
)
