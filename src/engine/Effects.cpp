// The effects engine: effects are started, placed and advanced one tick at a time.
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/SurfEngine.h"
#include "support/Random.h"

namespace {

// Runs a list of animated effects, each with its own position, motion, opacity, tint and frame
// counters. AddEffect appends one with default settings, the setters replace parts of it, and the
// two clone methods use both to build rings and fans. UpdateEffects then advances each effect by
// one tick and removes those that have ended. Effects are addressed by their place in the list, so
// a removal shifts the later ones and a stored index goes stale. In the setup, SetEffectMotion
// comes before SetEffectModes, which computes the first orbit position from the radii and
// direction.
constexpr double Pi = 3.14159265358979323846;

// Counters that never meet their wrap value (a period of 0 or less) must not overflow.
int32_t Inc(int32_t V) { return static_cast<int32_t>(static_cast<uint32_t>(V) + 1u); }
// UpdateEffects applies this even to a lifetime below -1, so the lowest int32_t has to wrap
// instead of overflowing.
int32_t Dec(int32_t V) { return static_cast<int32_t>(static_cast<uint32_t>(V) - 1u); }

// The pulse shared by the tint and the sinusoidal opacity: Begin at k = 0, End at half the period.
double Pulse(int32_t K, int32_t Period, double Begin, double End) {
  // With Begin 0, End 200 and period 20, K = 5 gives 100, K = 10 gives 200 and K = 15 gives 100
  // again. Period must not be 0; UpdateEffects calls this only for periods above 0.
  return (std::cos(2 * Pi * K / Period - Pi) * (End - Begin) + Begin + End) / 2;
}

} // namespace

void TSurfEngine::AddEffect(const std::string& SurfName, int32_t TimeToLive, double TransBegin, double TransEnd,
                            int32_t TimeTransChange, int32_t Wait, int32_t& Index) {
  Effects.emplace_back();
  Index = static_cast<int32_t>(Effects.size()) - 1;
  TEffect& E = Effects.back();
  E.SurfName = SurfName;
  E.CurrentTrans = TransBegin;
  E.TransBegin = TransBegin;
  E.TransEnd = TransEnd;
  E.TimeToLive = TimeToLive;
  // A fade longer than the life is shortened so that it still reaches TransEnd: a life of 10 and a
  // fade of 40 from 0 to 200 give steps of 20, not 5. A life of -1 has no end and leaves the fade
  // as given.
  if (TimeToLive != -1 && TimeToLive < TimeTransChange) TimeTransChange = TimeToLive;
  E.TimeTransChange = TimeTransChange;
  E.TransStep = TimeTransChange == 0 ? 0.0 : (TransEnd - TransBegin) / TimeTransChange;
  E.State = TEffectState::Running;
  E.CurrentFrame = 1;
  E.CurrentFrameTime = 0;
  E.MoveCounter = 0;
  E.TransCounter = 0;
  E.StartAngle = 0;
  E.TintColor = 0;
  // Keeps the tint pulse off until SetEffectTrack supplies a positive period.
  E.TimeTrackChange = -1;
  E.CurrentTrack = 0;
  E.Wait = Wait;
  E.Follow = TFollowMode::None;

  // Every effect consumes exactly these six draws, in this order, whatever the caller sets later.
  int32_t R1 = Random(600);
  // Each draw is a statement of its own because C++ does not fix the order in which arguments are
  // evaluated; drawing inside the calls could change the sequence.
  int32_t R2 = Random(800);
  SetEffectPosition(Index, R2, R1, 0, 0);
  int32_t R3 = Random(400);
  int32_t R4 = Random(100);
  int32_t R5 = Random(100);
  int32_t R6 = Random(400);
  SetEffectMotion(Index, R6 - 200, R3 - 200, R4 + 1, R5 + 1, 1, 300, 0);
  SetEffectModes(Index, TTransChange::Linear, TMoveType::Orbit);
}

void TSurfEngine::AddRoundClones(const std::string& SurfName, int32_t Count, int32_t OriginX, int32_t OriginY,
                                 int32_t RadiusA, int32_t RadiusB, int32_t Direction, double RotateAngle,
                                 int32_t TimeToLive, int32_t TimeToMove, int32_t FramesNumber,
                                 int32_t TimeFrameChange, uint8_t TransBegin, uint8_t TransEnd,
                                 int32_t TimeTransChange, TFollowMode Follow, int32_t Wait) {
  // Returns before AddEffect, so an unknown image or an empty ring uses up no random draws.
  if (IndexOfSurface(SurfName) == -1 || Count <= 0) return;
  for (int32_t K = 1; K <= Count; ++K) {
    int32_t I = 0;
    AddEffect(SurfName, TimeToLive, TransBegin, TransEnd, TimeTransChange, Wait, I);
    SetEffectPosition(I, OriginX, OriginY, 0, 0);
    SetEffectAnimation(I, static_cast<uint8_t>(FramesNumber), TimeFrameChange);
    // For an orbit, TimeToMove is the number of ticks per turn. This call also clears the offset
    // left by AddEffect's default orbit.
    SetEffectMotion(I, 0, 0, RadiusA, RadiusB, static_cast<int8_t>(Direction), TimeToMove, RotateAngle);
    // Spaces the clones evenly: four of them start at 0, a quarter, a half and three quarters of a
    // turn. It must be set before SetEffectModes, which reads it.
    Effects[I].StartAngle = (K - 1) * 2.0 * Pi / Count;
    SetEffectModes(I, TTransChange::Sinusoidal, TMoveType::Orbit);
    Effects[I].Follow = Follow;
  }
}

void TSurfEngine::AddSparkClones(const std::string& SurfName, int32_t Count, int32_t VectorX, int32_t VectorY,
                                 double Spread, int32_t OriginX, int32_t OriginY, int32_t FramesNumber,
                                 int32_t TimeFrameChange, uint8_t TransBegin, uint8_t TransEnd,
                                 int32_t TimeTransChange, TFollowMode Follow, int32_t GravityX, int32_t GravityY) {
  if (IndexOfSurface(SurfName) == -1 || Count <= 0) return;
  // The squares are summed in 64 bits: a 32-bit sum of long vectors wraps negative and its root is NaN.
  // Unsigned, since two squares of -2^31 make 2^63.
  uint64_t SumSq =
      static_cast<uint64_t>(int64_t{VectorX} * VectorX) + static_cast<uint64_t>(int64_t{VectorY} * VectorY);
  double Len = std::sqrt(static_cast<double>(SumSq));
  // A fan of vector (0, 0) has no direction; its sparks get speed 0 and stay where they start.
  double W = Len == 0 ? 0.0 : std::acos(VectorY / Len);
  for (int32_t K = 1; K <= Count; ++K) {
    int32_t I = 0;
    // A life of -1 never runs out; UpdateEffects ends a spark by its exit test instead.
    AddEffect(SurfName, -1, TransBegin, TransEnd, TimeTransChange, 0, I);
    // Clears the orbit offset that AddEffect set; the spark mode would not reset it.
    SetEffectPosition(I, OriginX, OriginY, 0, 0);
    SetEffectAnimation(I, static_cast<uint8_t>(FramesNumber), TimeFrameChange);
    // The fan is spread evenly from edge to edge. For vector (10, 0), Spread Pi / 2 and three
    // sparks, the angles are -Pi / 4, 0 and Pi / 4. A single spark is handled apart, as Count - 1
    // would divide by zero.
    double Angle = Count == 1 ? 0.0 : -Pi / 2 - Spread / 2 + W + Spread * (K - 1) / (Count - 1);
    SetEffectSpark(I, std::cos(Angle) * Len, std::sin(Angle) * Len, GravityX, GravityY);
    SetEffectModes(I, TTransChange::Linear, TMoveType::Spark);
    Effects[I].Follow = Follow;
  }
}

void TSurfEngine::SetEffectPosition(int32_t Index, int32_t OriginX, int32_t OriginY, double OffsetX,
                                    double OffsetY) {
  // Like the other setters, does nothing for an index outside the list.
  if (Index < 0 || Index >= static_cast<int32_t>(Effects.size())) return;
  TEffect& E = Effects[Index];
  E.OriginX = OriginX;
  E.OriginY = OriginY;
  E.OffsetX = OffsetX;
  E.OffsetY = OffsetY;
}

void TSurfEngine::SetEffectMotion(int32_t Index, int32_t ToX, int32_t ToY, int32_t RadiusA, int32_t RadiusB,
                                  int8_t Direction, int32_t TimeToMove, double RotateAngle) {
  if (Index < 0 || Index >= static_cast<int32_t>(Effects.size())) return;
  TEffect& E = Effects[Index];
  E.ToX = ToX;
  E.ToY = ToY;
  // Wipes any offset passed to SetEffectPosition earlier, so a starting offset has to be set after
  // this call.
  E.OffsetX = 0;
  E.OffsetY = 0;
  // Speed per tick for a straight line: 200 over 50 ticks is 4. The cast avoids integer division.
  E.VelocityX = TimeToMove == 0 ? 0.0 : static_cast<double>(ToX) / TimeToMove;
  E.VelocityY = TimeToMove == 0 ? 0.0 : static_cast<double>(ToY) / TimeToMove;
  E.TimeToMove = TimeToMove;
  E.RadiusA = RadiusA;
  E.RadiusB = RadiusB;
  E.Direction = Direction;
  E.RotateAngle = RotateAngle;
}

void TSurfEngine::SetEffectAnimation(int32_t Index, uint8_t FramesNumber, int32_t TimeFrameChange) {
  if (Index < 0 || Index >= static_cast<int32_t>(Effects.size())) return;
  Effects[Index].FramesNumber = FramesNumber;
  Effects[Index].TimeFrameChange = TimeFrameChange;
}

void TSurfEngine::SetEffectSpark(int32_t Index, double VelocityX, double VelocityY, double GravityX,
                                 double GravityY) {
  if (Index < 0 || Index >= static_cast<int32_t>(Effects.size())) return;
  TEffect& E = Effects[Index];
  E.VelocityX = VelocityX;
  E.VelocityY = VelocityY;
  E.GravityX = GravityX;
  E.GravityY = GravityY;
}

void TSurfEngine::SetEffectTrack(int32_t Index, int32_t TimeTrackChange, double TrackBegin, double TrackEnd,
                                 TColor TintColor) {
  if (Index < 0 || Index >= static_cast<int32_t>(Effects.size())) return;
  TEffect& E = Effects[Index];
  E.TrackBegin = TrackBegin;
  E.TrackEnd = TrackEnd;
  E.TimeTrackChange = TimeTrackChange;
  E.TintColor = TintColor;
  // Restarts the pulse at TrackBegin, even if one was already running.
  E.TrackCounter = 0;
  E.CurrentTrack = TrackBegin;
}

void TSurfEngine::SetEffectModes(int32_t Index, TTransChange TransChange, TMoveType MoveType) {
  if (Index < 0 || Index >= static_cast<int32_t>(Effects.size())) return;
  TEffect& E = Effects[Index];
  E.TransChange = TransChange;
  E.MoveType = MoveType;
  if (MoveType == TMoveType::Spark) {
    // Lets the spark pass UpdateEffects' motion test whatever TimeToMove was before.
    E.TimeToMove = -1;
  } else if (MoveType == TMoveType::Orbit) {
    // The orbit formula of UpdateEffects at counter 0. That position is taken now, so the counter
    // moves on for the next tick.
    double A = (E.StartAngle - Pi) * E.Direction;
    E.OffsetX = std::cos(A) * E.RadiusA;
    E.OffsetY = std::sin(A) * E.RadiusB;
    E.MoveCounter = Inc(E.MoveCounter);
  }
}

void TSurfEngine::UpdateEffects() {
  if (Effects.empty()) return;
  for (TEffect& E : Effects) {
    // A waiting effect is frozen entirely, its life included: Wait = 3 skips three ticks and
    // starts on the fourth.
    if (E.Wait > 0) {
      --E.Wait;
      continue;
    }
    if (E.State == TEffectState::Running) {
      // A life of 2 gives two active ticks; the third finds 0 and ends the effect.
      if (E.TimeToLive > 0 || E.TimeToLive == -1) {
        if (E.TimeTrackChange > 0) {
          E.CurrentTrack = Pulse(E.TrackCounter, E.TimeTrackChange, E.TrackBegin, E.TrackEnd);
          E.TrackCounter = Inc(E.TrackCounter);
          // The counter runs from 0 to period - 1, because the value at the full period equals the
          // one at 0.
          if (E.TrackCounter == E.TimeTrackChange) E.TrackCounter = 0;
        }
        if (E.TimeTransChange > 0) {
          if (E.TransChange == TTransChange::Linear) {
            E.CurrentTrans += E.TransStep;
            // Linear fades use this field as the steps left and then hold their last value;
            // sinusoidal ones keep it unchanged as the period.
            --E.TimeTransChange;
          } else if (E.TransChange == TTransChange::Sinusoidal) {
            E.CurrentTrans = Pulse(E.TransCounter, E.TimeTransChange, E.TransBegin, E.TransEnd);
            E.TransCounter = Inc(E.TransCounter);
            if (E.TransCounter == E.TimeTransChange) E.TransCounter = 0;
          }
        }
        if (E.TimeToMove > 0 || E.TimeToMove == -1) {
          switch (E.MoveType) {
            case TMoveType::Line:
              E.OffsetX += E.VelocityX;
              E.OffsetY += E.VelocityY;
              // Counts the remaining ticks of a line, which stops at 0; -1 moves on without end.
              if (E.TimeToMove != -1) --E.TimeToMove;
              break;
            case TMoveType::Still:
              break;
            case TMoveType::Orbit: {
              double A = (2 * Pi * E.MoveCounter / E.TimeToMove - Pi + E.StartAngle) * E.Direction;
              E.OffsetX = std::cos(A) * E.RadiusA;
              E.OffsetY = std::sin(A) * E.RadiusB;
              E.MoveCounter = Inc(E.MoveCounter);
              if (E.MoveCounter == E.TimeToMove) E.MoveCounter = 0;
              break;
            }
            case TMoveType::Spark: {
              E.OffsetX += E.VelocityX;
              E.OffsetY += E.VelocityY;
              // Gravity acts after the move: speed -10 and gravity 2 give offsets of -10, -18 and
              // -24.
              E.VelocityX += E.GravityX;
              E.VelocityY += E.GravityY;
              int32_t S = IndexOfSurface(E.SurfName);
              // Without its image the exit test has no height: the spark ends in this tick.
              if (S == -1) {
                E.State = TEffectState::Ended;
                break;
              }
              double Y = E.OriginY + E.OffsetY;
              // With an image 32 high, Y = 20 gives -12 and ends the spark at the top.
              if (Y > Height || Y - Surfaces[S].Height < 0 || E.OriginX + E.OffsetX > Width)
                E.State = TEffectState::Ended;
              break;
            }
          }
        }
        if (E.FramesNumber > 1) {
          E.CurrentFrameTime = Inc(E.CurrentFrameTime);
          // Four frames with a change time of 5 make a cycle of 20 ticks, with frames counted from
          // 1.
          if (E.CurrentFrameTime == E.TimeFrameChange) {
            E.CurrentFrame = E.CurrentFrame == E.FramesNumber ? 1 : static_cast<uint8_t>(E.CurrentFrame + 1);
            E.CurrentFrameTime = 0;
          }
        }
      } else {
        E.State = TEffectState::Ended;
      }
    }
    // An effect that ends with life 0 becomes -1 here, the value for endless, but it is erased
    // below in the same call.
    if (E.TimeToLive != -1) E.TimeToLive = Dec(E.TimeToLive);
  }
  // Erasing waits until the loop is over, since removing elements inside it would invalidate its
  // iterators. The others keep their order.
  std::erase_if(Effects, [](const TEffect& E) { return E.State == TEffectState::Ended; });
}

void TSurfEngine::DeleteEffect(int32_t Index) {
  if (Index < 0 || Index >= static_cast<int32_t>(Effects.size())) return;
  // Effects behind this one move down by one place, so indexes held for them must be adjusted.
  Effects.erase(Effects.begin() + Index);
}
