#pragma once
// A form shown on the screen, for controls that take mouse and key input.

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "platform/vcl/Forms.h"

struct ShownForm {
  TForm form{nullptr};
  ShownForm(int width, int height) {
    form.SetBounds(0, 0, width, height);
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
  }
};
