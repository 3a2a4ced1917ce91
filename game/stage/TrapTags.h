#pragma once

// Tags of the trap's nodes on the field picture (the screen for the modal layer) and the z orders the
// builders and releases share.
namespace trap_tag {

inline constexpr int kBody = 500;
inline constexpr int kPiece1 = 501;
inline constexpr int kPiece2 = 502;
inline constexpr int kPiece3 = 503;
inline constexpr int kPiece4 = 504;
// The trigger pieces the touch handlers test.
inline constexpr int kTrigger5 = 505;
inline constexpr int kTrigger6 = 506;
inline constexpr int kPiece7 = 507;
inline constexpr int kPiece8 = 508;
inline constexpr int kPiece9 = 509;
// Invisible catch zones for ordinary and for big birds.
inline constexpr int kZone = 510;
inline constexpr int kBigZone = 511;
// The type-2 bag lying on the ground after its fall.
inline constexpr int kLaidBag = 515;
// Type-8 buttons: slide left, slide right, drop.
inline constexpr int kSlideLeft = 530;
inline constexpr int kSlideRight = 531;
inline constexpr int kDrop = 532;
inline constexpr int kFinger = 555;
// Type-4 rope lines: to the weight, to the net.
inline constexpr int kWeightRope = 598;
inline constexpr int kNetRope = 599;
// The invisible shelf a type-6 box lands on.
inline constexpr int kShelf = 600;
// The modal layer of a release, on the screen itself.
inline constexpr int kReleaseModal = 1290;

}  // namespace trap_tag
