// Records of the effects engine: running effects, effect types, clone blocks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using TColor = uint32_t;  // 0x00BBGGRR

// Only a Running effect whose Wait is 0 or less is drawn; a default-constructed record is Ended
// and gets skipped.
enum class TEffectState : uint8_t { Ended = 0, Running = 1, Template = 2 };
enum class TMoveType : uint8_t { Line = 0, Still = 1, Orbit = 2, Spark = 3 };
enum class TTransChange : uint8_t { Linear = 0, Sinusoidal = 1 };
enum class TFollowMode : uint8_t { None = 0, Fishka1 = 1, Fishka1Center = 2, Cursor = 3, Fishka2 = 4, Fishka2Center = 5 };

struct TEffect {
  int32_t Wait = 0;
  TEffectState State = TEffectState::Ended;
  std::string SurfName;
  // CurrentTrans is rounded to the nearest integer and its low 8 bits become the opacity: 254.6
  // gives 255, but 256 wraps to 0.
  double TransBegin = 0, TransEnd = 0, TransStep = 0, CurrentTrans = 0;
  int32_t TimeToLive = 0;
  int32_t TimeTransChange = 0;
  int32_t TimeToMove = 0;
  int32_t OriginX = 0, OriginY = 0;
  // The offset is turned by RotateAngle, in radians, before the origin is added: (10, 0) at a
  // quarter turn becomes (0, 10).
  double OffsetX = 0, OffsetY = 0;
  double RotateAngle = 0;
  double VelocityX = 0, VelocityY = 0;
  int32_t ToX = 0, ToY = 0;
  TMoveType MoveType = TMoveType::Line;
  TTransChange TransChange = TTransChange::Linear;
  // 0 and 1 both draw the whole surface; above 1 it is a horizontal strip of frames.
  uint8_t FramesNumber = 0;
  int32_t TimeFrameChange = 0;
  int32_t CurrentFrameTime = 0;
  // Counts from 1: in a strip 100 wide with 3 frames, frame 2 takes columns 33 to 65.
  uint8_t CurrentFrame = 0;
  int32_t MoveCounter = 0;
  int32_t TransCounter = 0;
  int32_t RadiusA = 0, RadiusB = 0;
  double StartAngle = 0;
  int8_t Direction = 0;
  double GravityX = 0, GravityY = 0;
  TColor TintColor = 0;
  // CurrentTrack is cut to 8 bits like CurrentTrans and passed as the tint amount for TintColor.
  double TrackBegin = 0, TrackEnd = 0, CurrentTrack = 0;
  int32_t TimeTrackChange = 0;
  int32_t TrackCounter = 0;
  TFollowMode Follow = TFollowMode::None;
  std::string Sound;
};

// The fields stand in the parameter order of AddRoundClones.
struct TRoundCloneParam {
  std::string SurfName;
  int32_t Count = 0;
  int32_t OriginX = 0, OriginY = 0;
  int32_t RadiusA = 0, RadiusB = 0;
  int32_t Direction = 0;
  double RotateAngle = 0;
  int32_t TimeToLive = 0, TimeToMove = 0;
  int32_t FramesNumber = 0, TimeFrameChange = 0;
  uint8_t TransBegin = 0, TransEnd = 0;
  int32_t TimeTransChange = 0;
  TFollowMode Follow = TFollowMode::None;
  int32_t Wait = 0;
};

// The fields stand in the parameter order of AddSparkClones, which takes neither a lifetime nor a
// wait.
struct TSparkCloneParam {
  std::string SurfName;
  int32_t Count = 0;
  int32_t VectorX = 0, VectorY = 0;
  double Spread = 0;
  int32_t OriginX = 0, OriginY = 0;
  int32_t FramesNumber = 0, TimeFrameChange = 0;
  uint8_t TransBegin = 0, TransEnd = 0;
  int32_t TimeTransChange = 0;
  TFollowMode Follow = TFollowMode::None;
  int32_t GravityX = 0, GravityY = 0;
};

struct TEffectType {
  std::string Name;
  uint8_t Create = 0;
  std::vector<TEffect> Effects;
  std::vector<TRoundCloneParam> RoundClones;
  std::vector<TSparkCloneParam> SparkClones;
};
