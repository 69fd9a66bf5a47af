#pragma once
// Basic types of the window layer: the root object, events and the program's exception.
#include <exception>
#include <functional>
#include <string>

namespace ui {

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Fires an event only when it is set, as every event of the layer does.
template <class E, class... A>
inline void Fire(const E& event, A&&... args) {
    if (event) event(std::forward<A>(args)...);
}

// An error with a text for the user; what() carries the same text in UTF-8.
class Exception : public std::exception {
public:
    explicit Exception(std::wstring message);
    const std::wstring& Message() const { return FMessage; }
    const char* what() const noexcept override { return FWhat.c_str(); }
private:
    std::wstring FMessage;
    std::string FWhat;
};

// The error text of a Win32 error code, from the system.
std::wstring SysErrorMessage(unsigned long code);
// Throws Exception with the last Win32 error when ok is false.
void Win32Check(bool ok, const wchar_t* what);

std::wstring Utf8ToWide(const std::string& s);
std::string WideToUtf8(const std::wstring& s);

} // namespace ui
