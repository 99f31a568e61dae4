set(SOURCES
  user_rules.cpp user_rules.h password_change.cpp password_change.h
  FrmCreateUser.cpp FrmCreateUser.h FrmCreateUser.ui FrmPasswordChange.cpp FrmPasswordChange.h FrmPasswordChange.ui)
