#pragma once
// The core's texts (its messages and the dialogs' captions) in the user's
// language. The core writes them in Japanese; those texts are the keys of
// the translations.
#include <QString>
#include <string>
#include <string_view>

#include "picture/Error.h"

// A message of the core, or of the window layer in the core's form.
QString userMessage(std::string_view message);
// An error's message, its varying part (a file name, a number) put where
// the translated text has it.
QString userMessage(const picture::Error& error);

// A caption of the open or save dialog's filter (picture::CaptionWording).
std::string dialogCaption(std::string_view caption);
