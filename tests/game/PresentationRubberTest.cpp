/*
 * Tests how the slingshot rubber looks and behaves as jumps wear it down. DestroyRubber turns the
 * current jump count into a wear level and a line width, and at maxJumps it breaks the rubber and
 * switches off jumping and the segment colliders. EnableRopeScript moves the rubber between two
 * states: false puts it to rest, straight and like new, while true frees it to swing and leaves
 * its look alone. A test therefore has to go through the resting state before it can expect an
 * unworn rubber again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PresentationScene.h"
#include "engine/render/Sprite.h"

namespace {

using presentation_test::PresentationScene;

class PresentationRubber : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Start();
    s.Frames(1);  // the rope connectors find their lines
    // Every test starts from a rubber at rest, so one that needs it live has to ask for that
    // itself.
    s.anim->EnableRopeScript(s.stage, false);
  }

  // The wear level the rubber shows, read from its three resources; -1 when they disagree or are missing.
  int ShownLevel(engine::Transform* stage) const {
    // Reads the number after the last occurrence of the prefix, so a path ending in
    // "img_slingshotRubberLeft3" gives 3. A path without the prefix gives -1, but one with no
    // digits after it makes std::stoi throw.
    auto levelOf = [](const std::string& path, const std::string& prefix) {
      const std::size_t at = path.rfind(prefix);
      return at == std::string::npos ? -1 : std::stoi(path.substr(at + prefix.size()));
    };
    const auto* left = s.RubberEnd(stage, true)->sprite.get();
    const auto* right = s.RubberEnd(stage, false)->sprite.get();
    const auto* material = s.Line(stage)->material.get();
    if (!left || !right || !material) return -1;
    const int l = levelOf(left->Path(), "img_slingshotRubberLeft");
    const int r = levelOf(right->Path(), "img_slingshotRubberRight");
    const int m = levelOf(material->path, "mat_slingshotRubber");
    return l == r && r == m ? l : -1;
  }

  bool SegmentCollidersOn(engine::Transform* stage) const {
    // True only if all the segment colliders are enabled, so a false result means that at least
    // one is off.
    bool on = true;
    for (engine::Transform* seg : s.Segments(stage)->Children())
      on = on && seg->gameObject().GetComponent<engine::CircleCollider2D>()->Enabled();
    return on;
  }

  PresentationScene s;
};

struct WearCase {
  int jumps;
  int level;
  float width;
  bool breaks;
};

TEST_F(PresentationRubber, WearsOneStepPerJumpAndBreaksAtMaxJumps) {
  // Up to the break, the widths in both tables fit 0.04 + 0.2 * (maxJumps - jumps) / maxJumps,
  // capped at 0.2. Three jumps of eight give 0.04 + 0.125 = 0.165, while one jump gives 0.215 and
  // is held at 0.2. The breaking jump has width 0 instead of 0.04.
  const std::vector<WearCase> eight = {{0, 0, 0.2f, false},   {1, 0, 0.2f, false},   {2, 1, 0.19f, false},
                                       {3, 1, 0.165f, false}, {4, 2, 0.14f, false},  {5, 3, 0.115f, false},
                                       {6, 3, 0.09f, false},  {7, 4, 0.065f, false}, {8, 4, 0.0f, true}};
  // One "Dura" level: the ninth jump still holds, the tenth breaks.
  const std::vector<WearCase> nine = {{7, 3, 0.0844444f, false}, {8, 4, 0.0622222f, false}, {9, 4, 0.0f, true}};
  for (const auto& [maxJumps, table] : {std::pair{8.0f, eight}, std::pair{9.0f, nine}}) {
    s.settings->maxJumps = maxJumps;
    // Rest first, then live: the first table leaves the rubber broken, and making it live would
    // not restore the look or the colliders. The two flags below are reset for the same reason.
    s.anim->EnableRopeScript(s.stage, false);
    s.anim->EnableRopeScript(s.stage, true);
    s.play->EnableJump = true;
    s.play->EnableGameOver = false;
    // Play counts add up over both tables, so the break sound is measured as a difference from
    // here.
    const int brokenBefore = s.Sound("Slingshot", "Broken")->PlayCount();
    for (const WearCase& c : table) {
      SCOPED_TRACE(testing::Message() << "maxJumps " << maxJumps << " jump count " << c.jumps);
      s.play->jumpCount = c.jumps;
      // The look follows from the jump count and not from how often this is called: the second
      // table starts at 7 on a fresh rubber and still expects level 3.
      s.anim->DestroyRubber();
      EXPECT_EQ(ShownLevel(s.stage), c.level);
      EXPECT_NEAR(s.Line(s.stage)->startWidth, c.width, 1e-6);
      EXPECT_EQ(s.Line(s.stage)->endWidth, s.Line(s.stage)->startWidth);
      EXPECT_EQ(s.Sound("Slingshot", "Broken")->PlayCount() - brokenBefore, c.breaks ? 1 : 0);
      EXPECT_EQ(s.play->EnableGameOver, c.breaks) << "the break paralyses the slingshot";
      EXPECT_EQ(s.play->EnableJump, !c.breaks);
      EXPECT_EQ(SegmentCollidersOn(s.stage), !c.breaks);
    }
  }
}

TEST_F(PresentationRubber, PuttingABrokenRubberToRestRestoresItStraightAndIntact) {
  s.anim->EnableRopeScript(s.stage, true);
  // Bend the rubber and set it moving, so that the checks below can tell a real reset from
  // segments that never left their places.
  for (engine::Transform* seg : s.Segments(s.stage)->Children()) {
    seg->SetLocalPosition({seg->LocalPosition().x, -0.6f, 0.0f});
    seg->gameObject().GetComponent<engine::Rigidbody2D>()->SetVelocity({1.0f, -3.0f});
  }
  s.play->jumpCount = 8;
  s.anim->DestroyRubber();
  ASSERT_FALSE(SegmentCollidersOn(s.stage));

  s.anim->EnableRopeScript(s.stage, false);
  auto* connector = s.Segments(s.stage)->gameObject().GetComponent<game::GO_RopeConnector>();
  EXPECT_FALSE(connector->RopeEnabled);
  EXPECT_TRUE(SegmentCollidersOn(s.stage));
  EXPECT_EQ(ShownLevel(s.stage), 0);
  EXPECT_EQ(s.Line(s.stage)->startWidth, 0.2f);
  EXPECT_EQ(s.Line(s.stage)->endWidth, 0.2f);
  // Seven resting places 0.316 apart, starting at -0.95; the fourth is -0.95 + 3 * 0.316 = -0.002.
  const float expectedX[] = {-0.95f, -0.634f, -0.318f, -0.002f, 0.314f, 0.63f, 0.946f};
  int k = 0;
  for (engine::Transform* seg : s.Segments(s.stage)->Children()) {
    SCOPED_TRACE(testing::Message() << "segment " << k);
    auto* body = seg->gameObject().GetComponent<engine::Rigidbody2D>();
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(body->Velocity(), (engine::Vector2{0.0f, 0.0f}));
    EXPECT_NEAR(seg->LocalPosition().x, expectedX[k], 1e-5);
    EXPECT_EQ(seg->LocalPosition().y, 0.0f);
    EXPECT_EQ(s.Line(s.stage)->GetPosition(k), (engine::Vector3{seg->LocalPosition().x, 0.0f, 0.0f}))
        << "the line is redrawn through the resting segments";
    ++k;
  }
}

TEST_F(PresentationRubber, MakingLiveFreesOnlyTheInnerSegmentsAndKeepsTheLook) {
  s.play->jumpCount = 5;
  s.anim->DestroyRubber();
  ASSERT_EQ(ShownLevel(s.stage), 3);
  std::vector<engine::Vector3> before;
  for (engine::Transform* seg : s.Segments(s.stage)->Children()) before.push_back(seg->LocalPosition());

  s.anim->EnableRopeScript(s.stage, true);
  EXPECT_TRUE(s.Segments(s.stage)->gameObject().GetComponent<game::GO_RopeConnector>()->RopeEnabled);
  const int n = s.Segments(s.stage)->ChildCount();
  for (int i = 0; i < n; ++i) {
    engine::Transform* seg = s.Segments(s.stage)->GetChild(i);
    // The two end segments stay kinematic and hold the rubber in place, while those between them
    // are left to the physics.
    EXPECT_EQ(seg->gameObject().GetComponent<engine::Rigidbody2D>()->IsKinematic(), i == 0 || i == n - 1)
        << "segment " << i;
    // No frame runs between the two readings, so the positions must match exactly.
    EXPECT_EQ(seg->LocalPosition(), before[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(ShownLevel(s.stage), 3) << "making live does not reset the look";
  EXPECT_NEAR(s.Line(s.stage)->startWidth, 0.115f, 1e-6);

  // Rubbers of one or two segments have no inner segment.
  for (int count : {1, 2}) {
    // With one segment, first and last are the same; with two, both are ends. Neither may have a
    // body freed.
    engine::Transform* small = s.BuildStage("Small" + std::to_string(count), count);
    s.anim->EnableRopeScript(small, true);
    EXPECT_TRUE(s.Segments(small)->gameObject().GetComponent<game::GO_RopeConnector>()->RopeEnabled);
    for (engine::Transform* seg : s.Segments(small)->Children())
      EXPECT_TRUE(seg->gameObject().GetComponent<engine::Rigidbody2D>()->IsKinematic()) << count << " segments";
  }
}

}  // namespace
