// Winsock start-up: one object per process, built before the first socket is made and destroyed
// after the last one is gone.
#pragma once

namespace Vyr {

class CVyrSocketInitBase {
 public:
  CVyrSocketInitBase() = default;
  CVyrSocketInitBase(const CVyrSocketInitBase&) = delete;
  CVyrSocketInitBase& operator=(const CVyrSocketInitBase&) = delete;
  virtual ~CVyrSocketInitBase();
};

class CVyrSocketInitWin32 : public CVyrSocketInitBase {
 public:
  // Asks for Winsock 1.1; a refusal raises CVyrSocketInitException with the start-up's error.
  CVyrSocketInitWin32();
  ~CVyrSocketInitWin32() override;

  bool IsStarted() const { return m_bStarted; }

 private:
  bool m_bStarted = false;
};

}  // namespace Vyr
