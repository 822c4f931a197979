// Headers nearly every application file includes; compiled once.
#pragma once

#include <QColor>
#include <QLineEdit>
#include <QPalette>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include "precompiled_core.h"
