// Event types of the application and the main form: sender, shift state, mouse buttons.
#pragma once
#include <cstdint>
#include <exception>
#include <functional>

#include "platform/app/Messages.h"
#include "platform/vcl/Types.h"

namespace app {

// Base of everything that can be an event's sender.
class TObject {
public:
  virtual ~TObject() = default;
};

// Shift state: a set of these flags.
using TShiftState = uint32_t;
constexpr TShiftState ssShift = 0x01;
constexpr TShiftState ssAlt = 0x02;
constexpr TShiftState ssCtrl = 0x04;
constexpr TShiftState ssLeft = 0x08;
constexpr TShiftState ssRight = 0x10;
constexpr TShiftState ssMiddle = 0x20;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;
using TMessageEvent = std::function<void(TMessage& Msg, bool& Handled)>;
using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;
using TMessageHandler = std::function<void(TMessage& Msg)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)>;
// WheelDelta: +120 per notch turned away from the user, -120 towards; MousePos in screen coordinates.
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int32_t WheelDelta, TPoint MousePos, bool& Handled)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

// Shift flags of mouse and key messages (MK_*) and back.
TShiftState ShiftFromKeyFlags(uint64_t Flags);
uint64_t KeyFlagsFromShift(TShiftState Shift);

} // namespace app
