#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "PlayDriver.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameSettings.h"
#include "game/play/GO_StageDetector.h"

namespace testing_support {

// The reach of a slide, measured on the real scene: the character is pumped with straight jumps in
// the real physics, and from every frame of the throw that follows, the flights of every strength are
// stepped the way the physics steps a free body (the slingshot has let go, so nothing but gravity and
// air acts on it) until they meet a stage's arrival area or anything solid.
class ReachSearch : public PlayDriver {
 protected:
  // A collider's shape in world space: a circle or a convex polygon.
  struct Shape {
    bool circle = false;
    engine::Vector2 centre{};
    float radius = 0.0f;
    std::vector<engine::Vector2> points;
  };
  // Where the character is and how fast it goes at the end of a frame's physics.
  struct State {
    engine::Vector2 p{};
    engine::Vector2 v{};
    bool canAct = false;
  };
  // The widest run of strengths (in steps of kStrengthStep) that land where wanted.
  struct Window {
    float from = 0.0f;
    float to = 0.0f;
    int frame = -1;  // the frame of the throw it was released in
    float Width() const { return frame < 0 ? 0.0f : to - from; }
    float Middle() const { return 0.5f * (from + to); }
  };
  static constexpr float kStrengthStep = 0.01f;
  static constexpr int kSweep = 4;
  static constexpr float kSkin = 0.01f;  // the physics keeps polygons this much apart
  // The engine's fixed physics step, which a force acts for and a flight is sampled by.
  float FixedStep() { return Engine().time().fixedDeltaTime; }

  // ---- shapes of the world --------------------------------------------------------------------

  static Shape ShapeOf(const engine::Collider2D& c) {
    const engine::Transform& t = c.transform();
    auto world = [&](engine::Vector2 local) {
      const engine::Vector3 w = t.TransformPoint({local.x, local.y, 0.0f});
      return engine::Vector2{w.x, w.y};
    };
    Shape s;
    if (const auto* circle = dynamic_cast<const engine::CircleCollider2D*>(&c)) {
      const engine::Vector3 scale = t.LossyScale();
      s.circle = true;
      s.centre = world(c.Offset());
      s.radius = circle->Radius() * std::max(std::fabs(scale.x), std::fabs(scale.y));
    } else if (const auto* box = dynamic_cast<const engine::BoxCollider2D*>(&c)) {
      const engine::Vector2 h = box->Size() * 0.5f;
      for (engine::Vector2 d : {engine::Vector2{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}})
        s.points.push_back(world(c.Offset() + d));
    } else if (const auto* poly = dynamic_cast<const engine::PolygonCollider2D*>(&c)) {
      for (engine::Vector2 p : poly->Points()) s.points.push_back(world(c.Offset() + p));
    }
    return s;
  }

  // Whether a circle at `p` of radius `r` overlaps the shape.
  static bool Overlaps(engine::Vector2 p, float r, const Shape& s) {
    if (s.circle) {
      const engine::Vector2 d = p - s.centre;
      return d.x * d.x + d.y * d.y < (r + s.radius) * (r + s.radius);
    }
    // Inside the convex polygon, or closer to an edge than the radius.
    bool inside = true;
    float sign = 0.0f;
    float nearest = 1e9f;
    const std::size_t n = s.points.size();
    for (std::size_t i = 0; i < n; ++i) {
      const engine::Vector2 a = s.points[i];
      const engine::Vector2 b = s.points[(i + 1) % n];
      const engine::Vector2 e = b - a;
      const engine::Vector2 q = p - a;
      const float cross = e.x * q.y - e.y * q.x;
      if (sign == 0.0f) sign = cross;
      if (cross * sign < 0.0f) inside = false;
      const float len2 = e.x * e.x + e.y * e.y;
      const float t = len2 > 0.0f ? std::clamp((q.x * e.x + q.y * e.y) / len2, 0.0f, 1.0f) : 0.0f;
      const engine::Vector2 d = q - e * t;
      nearest = std::min(nearest, d.x * d.x + d.y * d.y);
    }
    return inside || nearest < r * r;
  }

  // The arrival area of a stage.
  Shape ArrivalArea(engine::Transform& stage) {
    auto* detector = stage.gameObject().GetComponentInChildren<game::GO_StageDetector>(true);
    return ShapeOf(*detector->gameObject().GetComponent<engine::BoxCollider2D>());
  }
  // Everything solid of a stage that a flight could strike: frame, platform, post, a resting band.
  std::vector<Shape> Solids(engine::Transform& stage) {
    std::vector<Shape> out;
    for (auto* c : stage.gameObject().GetComponentsInChildren<engine::Collider2D>(false))
      if (c->Enabled() && !c->IsTrigger()) out.push_back(ShapeOf(*c));
    return out;
  }

  // ---- flights ----------------------------------------------------------------------------------

  // A free flight stepped as the physics steps the character once the slingshot has let go: the air's
  // sideways damping, then the release's push (in the first step only) and gravity, then the move.
  struct Flight {
    engine::Vector2 p;
    engine::Vector2 v;
    engine::Vector2 push;  // speed the release adds
    engine::Vector2 gravity;
    float airDrag;
    void Advance(float h) {
      v.x /= 1.0f + h * airDrag;
      v += gravity * h + push;
      push = {};
      p += v * h;
    }
  };
  Flight SlideOf(State at, float strength) {
    const game::GameSettings& settings = *Game().settings;
    const engine::Rigidbody2D& body = *Game().rb2d_Character;
    const float h = FixedStep();
    return {at.p, at.v, engine::Vector2{settings.moveForce * strength, settings.jumpForce} * (h / body.Mass()),
            engine::PhysicsWorld::Current()->Gravity() * body.GravityScale(), body.HorizontalDamping()};
  }

  // Steps a slide of `strength` released from `at` until it meets the arrival area of one of
  // `stages` (its index), strikes something solid of one of them (-1) or falls away (-2).
  int Fly(State at, float strength, const std::vector<engine::Transform*>& stages) {
    const float radius = Game().trans_Character->gameObject().GetComponent<engine::CircleCollider2D>()->Radius();
    std::vector<Shape> areas;
    std::vector<std::vector<Shape>> solids;
    float lowest = 1e9f;
    for (engine::Transform* s : stages) {
      areas.push_back(ArrivalArea(*s));
      solids.push_back(Solids(*s));
      lowest = std::min(lowest, s->Position().y);
    }
    Flight flight = SlideOf(at, strength);
    for (int n = 0; n < 600; ++n) {
      const engine::Vector2 from = flight.p;
      flight.Advance(FixedStep());
      // The physics sweeps a fast body against what it passes between two steps: so does this.
      for (int k = 1; k <= kSweep; ++k) {
        const engine::Vector2 at = from + (flight.p - from) * (static_cast<float>(k) / kSweep);
        for (std::size_t i = 0; i < stages.size(); ++i) {
          if (Overlaps(at, radius, areas[i])) return static_cast<int>(i);
          for (const Shape& s : solids[i])
            if (Overlaps(at, radius + kSkin, s)) return -1;
        }
      }
      if (flight.p.y < lowest - 3.0f && flight.v.y < 0.0f) return -2;
    }
    return -2;
  }

  // Where a slide of `strength` from `at` comes down through height `y`, with nothing in its way.
  float CrossingX(State at, float strength, float y) {
    Flight flight = SlideOf(at, strength);
    for (int n = 0; n < 600; ++n) {
      const engine::Vector2 from = flight.p;
      flight.Advance(FixedStep());
      if (from.y > y && flight.p.y <= y) return from.x + (flight.p.x - from.x) * (from.y - y) / (from.y - flight.p.y);
    }
    return flight.p.x;
  }

  // The widest run of strengths from `at` that ends in stages[target].
  Window WindowFrom(State at, int frame, int target, const std::vector<engine::Transform*>& stages) {
    Window best;
    float start = -1.0f;  // where the current run of landings began, or none
    for (int i = 0; i <= 90; ++i) {
      const float s = 0.1f + static_cast<float>(i) * kStrengthStep;
      if (Fly(at, s, stages) != target) {
        start = -1.0f;
        continue;
      }
      if (start < 0.0f) start = s;
      if (best.frame < 0 || s - start > best.Width()) best = {start, s, frame};
    }
    return best;
  }

  // ---- the character in the rubber --------------------------------------------------------------

  State Now() {
    const engine::Vector3 p = CharacterPosition();
    return {{p.x, p.y}, CharacterVelocity(), CanAct()};
  }

  // Straight jumps from rest, each released at the top of the throw that follows the last one; then the
  // finger goes down for the slide and, after pumps, stays down until the character turns upward in the
  // rubber. False if a pump could not be taken.
  bool PumpAndHold(int pumps) {
    for (int i = 0; i < pumps; ++i) {
      PressForSlide();
      if (i > 0 && !StepToTopOfThrow()) return false;
      if (!CanAct()) return false;
      Release(kPressX, kPressY);
    }
    PressForSlide();
    return pumps == 0 || StepToTurn();
  }

  // What a release could start from after PumpAndHold: entry f is the state a release sent with the
  // f-th frame from now launches from (the frame's physics runs before its input). At rest one entry.
  std::vector<State> ReleaseStates(int pumps) {
    std::vector<State> states;
    if (pumps == 0) return {Now()};
    states.push_back({{}, {}, false});  // no release can use the frame already stepped
    for (int f = 1; f <= 40; ++f) {
      Step();
      const State s = Now();
      if (!s.canAct) break;
      states.push_back(s);
    }
    return states;
  }

  // Replays a slide found from ReleaseStates: the same pumps, then the release in frame `frame`.
  bool SlideFrom(int pumps, int frame, float strength) {
    if (!PumpAndHold(pumps)) return false;
    if (pumps > 0) Step(frame - 1);
    ReleaseSlide(strength);
    return Game().play->moved;
  }

  // Straight jumps, the first from where the character is and each later one at the top of the throw
  // (or, `early`, as soon as the character turns upward in the rubber, for a lower throw); then the
  // finger goes down for the slide. False if a tap could not be taken.
  bool TapThenPress(int taps, bool early = false) {
    for (int i = 0; i < taps; ++i) {
      PressForSlide();
      if (i > 0 && !(early ? StepToTurn() : StepToTopOfThrow())) return false;
      if (!CanAct()) return false;
      Release(kPressX, kPressY);
    }
    PressForSlide();
    return true;
  }

  // What a release can start from after `taps` straight jumps (each later one at the top of the throw):
  // at rest the one state; after taps, one entry per frame of the next rise, from the frame the character
  // falls back into the jump zone to the top of that rise (entry f: a release sent with the f-th frame).
  std::vector<State> RiseAfterTaps(int taps, bool early = false) {
    if (!TapThenPress(taps, early)) return {};
    if (taps == 0) return {Now()};
    std::vector<State> states{{{}, {}, false}};  // no release can use the frame already stepped
    bool back = false, rising = false;
    for (int f = 1; f < 240; ++f) {
      Step();
      const State s = Now();
      if (back && !s.canAct) break;
      back = back || s.canAct;
      rising = rising || (back && s.v.y > 0.5f);
      if (rising && s.v.y < 0.0f) break;
      states.push_back(s);
    }
    return states;
  }

  // The release windows of a list of states: the longest run of frames in a row that land in
  // stages[target] at one lean, and the widest run of leans that lands from one frame.
  struct Windows {
    int frames = 0;          // frames in a row, at the lean below
    float lean = 0.0f;       // that lean's strength
    int firstFrame = -1;     // where that run starts
    int fullLeanFrames = 0;  // frames in a row at the full lean
    int fullLeanFirst = -1;  // where that run starts
    float strengths = 0.0f;  // the widest run of strengths from one frame
    float Seconds() const { return static_cast<float>(frames) / 60.0f; }
    float Degrees() const { return strengths * 50.0f; }
  };
  Windows WindowsOf(const std::vector<State>& states, int target, const std::vector<engine::Transform*>& stages) {
    constexpr int kLeans = 91;  // strengths 0.1 to 1 in steps of kStrengthStep
    std::vector<std::vector<bool>> lands(states.size(), std::vector<bool>(kLeans, false));
    Windows w;
    for (std::size_t f = 0; f < states.size(); ++f) {
      if (!states[f].canAct) continue;
      const Window across = WindowFrom(states[f], static_cast<int>(f), target, stages);
      w.strengths = std::max(w.strengths, across.Width());
      for (int i = 0; i < kLeans; ++i) lands[f][i] = Fly(states[f], LeanAt(i), stages) == target;
    }
    for (int i = 0; i < kLeans; ++i) {
      int run = 0;
      for (std::size_t f = 0; f < states.size(); ++f) {
        run = lands[f][i] ? run + 1 : 0;
        const int first = static_cast<int>(f) - run + 1;
        if (run > w.frames) {
          w.frames = run;
          w.lean = LeanAt(i);
          w.firstFrame = first;
        }
        if (i == kLeans - 1 && run > w.fullLeanFrames) {
          w.fullLeanFrames = run;
          w.fullLeanFirst = first;
        }
      }
    }
    return w;
  }
  // Replays a release found from RiseAfterTaps: the same taps, then a slide in frame `frame`.
  bool SlideAfterTaps(int taps, int frame, float strength, bool early = false) {
    if (!TapThenPress(taps, early)) return false;
    if (taps > 0) Step(frame - 1);
    ReleaseSlide(strength);
    return Game().play->moved;
  }
  static float LeanAt(int i) { return std::min(0.1f + static_cast<float>(i) * kStrengthStep, 1.0f); }

  // Steps until the character, back in the rubber, rises and stops gaining speed: the moment a player
  // lets go to throw it highest.
  bool StepToTopOfThrow() {
    if (!StepToTurn()) return false;
    float previous = CharacterVelocity().y;
    for (int f = 0; f < 60; ++f) {
      Step();
      const float vy = CharacterVelocity().y;
      if (!CanAct() || vy < previous) return CanAct();
      previous = vy;
    }
    return false;
  }
};

}  // namespace testing_support
