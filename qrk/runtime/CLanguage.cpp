/*
 * Turns a numeric text id into a fixed UTF-16 string in the currently selected language. An atomic
 * pointer, shared by the whole process, names the table in use: SetLocale looks a locale up in a
 * small list and swaps that pointer, and GetLocalizedString reads it and indexes the table
 * directly. No call has to come first, because the pointer starts at the English table. The tables
 * are constants, so a switch copies and frees nothing, and a string handed out earlier stays valid
 * after it.
 */
#include "qrk/runtime/CLanguage.h"

#include <atomic>

namespace vyrqrk {
namespace {

// One row of a language table. Lookup goes by position and not by id, so each row must stand at
// the index its id gives: row 59 holds id 59. A row inserted or dropped in the middle would shift
// the texts after it, and callers would get the wrong message without any error. New texts
// therefore belong at the end, with kTextCount raised to match; raising it without adding the row
// leaves a zeroed one whose text is null.
struct LanguageText {
  std::int64_t id;
  const char16_t* text;
};

// Ids 1-57 are short messages, 58-117 the longer descriptions of the same failures, 118 and 119
// stand in for Java data the bridge did not send.
constexpr LanguageText kEnglish[CLanguage::kTextCount] = {
    {0, u"Unknown string."},
    {1, u"An error occured while communicating with the TolvexBridge."},
    {2, u"The specified TolvexBridge could not be started."},
    {3, u"The specified TolvexBridge is running on a different machine."},
    {4, u"Connection to the specified TolvexBridge failed. The timeout exceeded when waiting for feedback from the TolvexBridge."},
    {5, u"A NULL result was returned from the TolvexBridge."},
    {6, u"An unknown exception was returned from the TolvexBridge."},
    {7, u"The required event listener is missing."},
    {8, u"The called event listener method is unknown."},
    {9, u"An unexpected result was returned from the TolvexBridge."},
    {10, u"An empty parameter list was returned by the TolvexBridge."},
    {11, u"Registration of project connection listener failed."},
    {12, u"The return signature of the response is unknown."},
    {13, u"The returned value was not set."},
    {14, u"The result handler could not be found."},
    {15, u"An invalid packet was received."},
    {16, u"The socket to the TolvexBridge is not connected."},
    {17, u"The specified TolvexBridge path could not be found."},
    {18, u"There is no connection to the TolvexBridge."},
    {19, u"Invalid parameter."},
    {20, u"The UTF string contains illegal characters."},
    {21, u"Unexpected exception."},
    {22, u"An error occured when starting the client."},
    {23, u"The signature parser reached the end of the signature."},
    {24, u"Could not connect to the project."},
    {25, u"The object itself is invalid."},
    {26, u"All connections to TolvexBridge are busy. Failed to logout from project."},
    {27, u"All connections to TolvexBridge are busy. Failed to get connection to TolvexBridge."},
    {28, u"All connections to TolvexBridge are busy. Method call canceled."},
    {29, u"The resulting CTolvexBaseObject object could not be initialized."},
    {30, u"The resulting CNode object could not be initialized."},
    {31, u"One of the resulting CNode objects could not be initialized."},
    {32, u"The resulting CObjectMoniker could not be initialized."},
    {33, u"The resulting CDependency object could not be initialized."},
    {34, u"The CWorkspaceNode could not be initialized."},
    {35, u"The resulting CProjectNode object could not be initialized."},
    {36, u"The resulting CPropertyKey object could not be initialized."},
    {37, u"The resulting CPropertyMap object could not be initialized."},
    {38, u"The resulting CServerNode object could not be initialized."},
    {39, u"The resulting CNodeCollecion object could not be initialized."},
    {40, u"The resulting CNodeCollectionIterator could not be initialized."},
    {41, u"The resulting CUserAuthentication object could not be initialized."},
    {42, u"The resulting CVariantArray object could not be initialized."},
    {43, u"The QRK tried to access an invalid internal pointer or a pointer to an invalid object."},
    {44, u"One of the users contained in the collection is invalid."},
    {45, u"An error occured while creating the CProjectNode."},
    {46, u"An error occured while creating the CUserAuthenticaton object."},
    {47, u"The specified client path could not be found."},
    {48, u"The provided pointer to the stream is NULL."},
    {49, u"Connection to TolvexBridge broke down after an exception was send."},
    {50, u"The TolvexBridge is incompatible with the QRK."},
    {51, u"The TolvexBridge version is incompatible with the QRK."},
    {52, u"The CQRKMain object is invalid."},
    {53, u"The current session to the TolvexBridge is invalid."},
    {54, u"Unknown exception."},
    {55, u"An invalid object was returned from the Tolvex bridge."},
    {56, u"The index to access an element of an array is out of bound."},
    {57, u"The collection already uses a different iteration type."},
    {58, u"A NULL result was returned from the TolvexBridge."},
    {59, u"The specified TolvexBridge could not be started. Execution of the command failed."},
    {60, u"The specified TolvexBridge is running on a different machine. It is required that the TolvexBridge runs on the same machine like the QRK application."},
    {61, u"Connection to the specified TolvexBridge failed."},
    {62, u"An error occured while communicating with the TolvexBridge. This may be caused by a network problem."},
    {63, u"An unknown exception was returned from the TolvexBridge."},
    {64, u"An error occurred while handling notifications from the TolvexBridge."},
    {65, u"The current command tries to call an event listener which seems to be missing."},
    {66, u"The current command tries to invoke a method on one of our listeners, but the called method is unknown."},
    {67, u"The invoked command did not return a value for the result."},
    {68, u"A non-empty parameter list was expected from the TolvexBridge."},
    {69, u"Registration of project connection listener failed."},
    {70, u"The return signature of the response is unknown."},
    {71, u"A result value was expected from the command call but no result was returned by the TolvexBridge."},
    {72, u"The result handler for the packet could not be found."},
    {73, u"An invalid packet was received."},
    {74, u"The socket to the TolvexBridge is not connected."},
    {75, u"The specified TolvexBridge path could not be found."},
    {76, u"There is no connection to the TolvexBridge."},
    {77, u"An invalid parameter was passed to a method."},
    {78, u"The UTF string contains illegal characters."},
    {79, u"An unexpected exception occurred."},
    {80, u"An error occured when starting the client. Please check the client path or your PATH environment variable."},
    {81, u"The signature parser reached the end of the parsed signature."},
    {82, u"Could not connect to the project. This may be caused by an error with the network connection."},
    {83, u"The object itself is invalid."},
    {84, u"All connections to the TolvexBridge are busy. As the maximum number of connections is reached, no new connection to the TolvexBridge can be established."},
    {85, u"The resulting CTolvexBaseObject could not be initialized."},
    {86, u"The resulting CNode could not be initialized."},
    {87, u"The resulting CNode object could not be initialized. The local file might not exist."},
    {88, u"One of the resulting CNode objects could not be initialized."},
    {89, u"The resulting CObjectMoniker could not be initialized."},
    {90, u"The resulting CDependency could not be initialized."},
    {91, u"The CWorkspaceNode could not be initialized."},
    {92, u"The resulting CProjectNode could not be initialized."},
    {93, u"The resulting CPropertyKey could not be initialized."},
    {94, u"The resulting CPropertyMap could not be initialized."},
    {95, u"The resulting CServerNode could not be initialized."},
    {96, u"The resulting CNodeCollection could not be initialized."},
    {97, u"The resulting CNodeCollectionIterator could not be initialized."},
    {98, u"The resulting CUserAuthentication object could not be initialized."},
    {99, u"The resulting CVariantArray object could not be initialized."},
    {100, u"The object itself is invalid. You can't call a method on an invalid object."},
    {101, u"The QRK tried to access an invalid internal pointer or a pointer to an invalid object."},
    {102, u"Invalid parameter (CProjectNode)."},
    {103, u"One of the users contained in the collection is invalid."},
    {104, u"An error occured while creating the CProjectNode. Project information could not be retrieved."},
    {105, u"An error occured while creating the CProjectNode. The returned node was invalid."},
    {106, u"An error occured while creating the CUserAuthenticaton object."},
    {107, u"The specified client path could not be found."},
    {108, u"The provided pointer to the stream is NULL."},
    {109, u"Connection to TolvexBridge broke down after an exception was send."},
    {110, u"The TolvexBridge is incompatible with the QRK. Both need to be from the same product family."},
    {111, u"The TolvexBridge version is incompatible with the QRK."},
    {112, u"The CQRKMain object is invalid."},
    {113, u"The current session to the TolvexBridge is invalid. All objects from this session will be invalidated."},
    {114, u"The cause for this exception is unknown. Please check if called objects are valid."},
    {115, u"An invalid object was returned from the Tolvex bridge."},
    {116, u"The index to access an element of an array is out of bound."},
    {117, u"The collection already uses a different iteration type."},
    {118, u"No java stack trace available."},
    {119, u"Not available."},
};

// Ties a locale to the first row of its table. The pointer carries no length, so a table must have
// kTextCount rows: GetLocalizedString checks ids against that one constant, whichever language is
// selected, and would read past the end of a shorter table.
struct LocaleTable {
  CLanguage::eLocales locale;
  const LanguageText* texts;
};

// The locales that SetLocale accepts. A further language needs its own table, with the same
// meaning at each id, and one line here; the lookup itself stays as it is. Should a locale be
// listed twice, the first line wins.
constexpr LocaleTable kLocales[] = {
    {CLanguage::eEnglish, kEnglish},
};

// The table in use, for all threads together. Its initial value is a compile-time constant, set
// before constructors of static objects run, so a text can be asked for even during start-up.
std::atomic<const LanguageText*> g_selected{kEnglish};

}  // namespace

// Takes one id per call, so a message and its description need two. A bridge that cannot be
// started has message 2, "The specified TolvexBridge could not be started.", and description 59,
// the same sentence followed by "Execution of the command failed." The returned pointer belongs to
// the table and must not be freed.
const char16_t* CLanguage::GetLocalizedString(int id) {
  // Must come before the indexing below, which checks nothing itself. An id of -1 or kTextCount
  // becomes 0 and yields "Unknown string.", so a bad id still gives a readable text while an error
  // is being reported. Row 0 of a table therefore has to stay a neutral text.
  if (id < 0 || id >= kTextCount) id = 0;
  // The pointer is loaded once, so a lookup uses one table throughout even if SetLocale runs
  // meanwhile.
  return g_selected.load(std::memory_order_acquire)[id].text;
}

// Switches the language for the whole process and returns true. False means that the locale is not
// listed; the language selected before then stays in use. Texts already fetched do not change.
bool CLanguage::SetLocale(eLocales locale) {
  for (const LocaleTable& entry : kLocales) {
    if (entry.locale == locale) {
      // The release store pairs with the acquire load in GetLocalizedString: a thread that sees
      // the new pointer also sees what was written to the table before the switch.
      g_selected.store(entry.texts, std::memory_order_release);
      return true;
    }
  }
  return false;
}

}  // namespace vyrqrk
