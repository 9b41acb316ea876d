// The codes controls report with (UIBase::Notify); the screens switch on them.
#pragma once

#include "EventCodes.h"

#include <cstdint>

enum UINotifyCode : uint32_t {
    kNotifyFocusGained = 0x2001,
    kNotifyFocusLost = 0x2002,
    kNotifyButtonClicked = 0x2003,
    kNotifyButtonArrow = 0x2004,
    kNotifyListSelChanged = 0x20C9,
    kNotifyListUp = 0x20CA,
    kNotifyListDown = 0x20CB,
    kNotifyListEnter = 0x20CF,
    kNotifyListTapped = 0x20D0,
    kNotifyCheckRight = 0x20D1,
    kNotifyCheckChecked = 0x20D2,
    kNotifyCheckUnchecked = 0x20D3,
    kNotifyCheckLeft = 0x20D4,
    kNotifyListSideKey = 0x1BCE,
    kNotifyScrollPosition = 0x212C,
    kNotifyTreeLeaf = 0x2063,
    kNotifyTreeMoved = 0x2064,
    kNotifyTreeTopUp = 0x2065,
    kNotifyTreeBottomDown = 0x2066,
    kNotifyTreeCollapsed = 0x2069,
    kNotifyTreeExpanded = 0x2137,
    kNotifyTreeRowsAdded = 0x23E7,
    kNotifyTreeRowsRemoved = 0x23E8,
    kNotifyBoxFirst = screenmsg::kBoxFirst,
    kNotifyBoxSecond = screenmsg::kBoxSecond,
    kNotifyMessageAnswered = 0x21F4,
    kNotifyMessageOk = 0x21F5,
    kNotifyMessageCancel = 0x21F6,
    kNotifyToggleChanged = 5001,
    kNotifyToggleLeft = 5002,
    kNotifyToggleUp = 5003,
    kNotifyToggleDown = 5004,
    kNotifyMenuChosen = 0x5001,
    kNotifyMenuChosenMain = 0x5004,
    // The viewer's forms asking it to close them: the recommend form (second value 1 for OK),
    // and a bookmark dialog (second value 0 the add dialog, 1 the delete list).
    kNotifyRecommendClosing = 0x5002,
    kNotifyMarkDialogClosing = 0x5003,
};

// A screen switches on these codes together: no two may share a value.
static_assert(CodesDistinct({kNotifyFocusGained, kNotifyFocusLost, kNotifyButtonClicked, kNotifyButtonArrow,
                             kNotifyListSelChanged, kNotifyListUp, kNotifyListDown, kNotifyListEnter,
                             kNotifyListTapped, kNotifyCheckRight, kNotifyCheckChecked, kNotifyCheckUnchecked,
                             kNotifyCheckLeft, kNotifyListSideKey, kNotifyScrollPosition, kNotifyTreeLeaf,
                             kNotifyTreeMoved, kNotifyTreeTopUp, kNotifyTreeBottomDown, kNotifyTreeCollapsed,
                             kNotifyTreeExpanded, kNotifyTreeRowsAdded, kNotifyTreeRowsRemoved, kNotifyBoxFirst,
                             kNotifyBoxSecond, kNotifyMessageAnswered, kNotifyMessageOk, kNotifyMessageCancel,
                             kNotifyToggleChanged, kNotifyToggleLeft, kNotifyToggleUp, kNotifyToggleDown,
                             kNotifyMenuChosen, kNotifyMenuChosenMain, kNotifyRecommendClosing,
                             kNotifyMarkDialogClosing}),
              "two control notifications share a code");
