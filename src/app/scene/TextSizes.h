#pragma once

class QObject;

namespace korv {

// Tells every text item under root, made but not yet complete, that its
// implicit size is wanted. A text lays itself out as it completes, and
// works its implicit size out then only when it was asked for it before;
// the layouts ask each of theirs right after, and a text not asked before
// lays itself out a second time then. Main thread, between the component's
// beginCreate() and completeCreate().
void askTextsForImplicitSize(QObject& root);

}  // namespace korv
