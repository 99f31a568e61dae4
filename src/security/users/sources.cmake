set(SOURCES
  user_rules.cpp user_rules.h password_change.cpp password_change.h window_support.cpp window_support.h
  FrmCreateUser.cpp FrmCreateUser.h FrmCreateUser.ui FrmPasswordChange.cpp FrmPasswordChange.h FrmPasswordChange.ui)
