/*
 * Drives the stage generator and rope connectors directly on a small built scene and checks where
 * stages are placed, recycled and shifted, and when a rubber's line is redrawn. New stages are
 * chained from lastXPosition, so the tests follow it along with the positions: set-up leaves it at
 * the last stage placed, recycling advances it and realigning moves it with the world. A landing
 * depends on order: choose the current stage, recycle those behind it, then shift everything until
 * it stands at x = 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PlayWorldScene.h"

using engine::Vector3;
using play_test::PlayWorldScene;

namespace {

// A fresh scene whose rubbers and connectors have had their start (the line renderer cached).
struct World : PlayWorldScene {
  explicit World(int stageCount = 6, std::uint32_t seed = 1) : PlayWorldScene(stageCount, seed) {
    for (engine::Transform* s : stages) Rope(s)->Start();
  }
  // The landing steps the gameplay controller runs: current stage, recycling in sibling order, shift.
  void Land(engine::Transform* stage) {
    // Has to come first: RegenerateStage measures how far behind a stage lies from currentStage,
    // so with the old one set, stages that have just dropped out of range would stay.
    assets->currentStage = stage;
    for (engine::Transform* s : stages) generator->RegenerateStage(s);
    anim->EnableRopeScript(stage, true);
    generator->RealignWorld(stage);
  }
};

// Stages first..last (inclusive) each 5 to 10 ahead of the one before, at heights from -2 to 7.5.
void ExpectChainedAhead(const World& w, int first, int last, float from) {
  // Each stage checked becomes the base for the next; with from at 8.7, stage 2 has to lie between
  // 13.7 and 18.7.
  float previous = from;
  for (int i = first; i <= last; ++i) {
    const Vector3 p = w.stages[static_cast<std::size_t>(i)]->Position();
    EXPECT_GE(p.x, previous + 5.0f) << "stage " << i;
    EXPECT_LE(p.x, previous + 10.0f) << "stage " << i;
    EXPECT_GE(p.y, -2.0f) << "stage " << i;
    EXPECT_LE(p.y, 7.5f) << "stage " << i;
    previous = p.x;
  }
}

TEST(WorldStageLayout, FreshLayoutFixesTwoStagesAndChainsTheRest) {
  for (int current : {0, 1}) {
    for (std::uint32_t seed : {1u, 7u, 42u}) {
      World w(6, seed);
      w.assets->currentStage = w.stages[static_cast<std::size_t>(current)];
      w.generator->InitializeStages();
      SCOPED_TRACE(testing::Message() << "current stage " << current << ", seed " << seed);
      EXPECT_EQ(w.stages[0]->Position(), (Vector3{0.0f, -2.0f, 0.0f}));
      EXPECT_EQ(w.stages[1]->Position(), (Vector3{8.7f, -2.0f, 0.0f}));
      ExpectChainedAhead(w, 2, 5, 8.7f);
      EXPECT_EQ(w.generator->lastXPosition, w.X(5));
      for (engine::Transform* s : w.stages) EXPECT_FALSE(w.Rope(s)->RopeEnabled);
    }
  }
}

TEST(WorldStageLayout, FreshLayoutRestsEveryRubberStraight) {
  World w;
  w.generator->InitializeStages();
  for (engine::Transform* s : w.stages) {
    const auto& segments = w.Segments(s)->Children();
    const auto* line = w.Segments(s)->gameObject().GetComponent<engine::LineRenderer>();
    for (std::size_t k = 0; k < segments.size(); ++k) {
      // Added up step by step because k * 0.316f can round differently; segment 2 is expected at
      // -0.95 + 0.316 + 0.316 = -0.318.
      float expected = -0.95f;
      for (std::size_t j = 0; j < k; ++j) expected += 0.316f;
      EXPECT_EQ(segments[k]->LocalPosition(), (Vector3{expected, 0.0f, 0.0f})) << "segment " << k;
      EXPECT_EQ(line->GetPosition(static_cast<int>(k)), (Vector3{expected, 0.0f, 0.0f})) << "point " << k;
      EXPECT_TRUE(segments[k]->gameObject().GetComponent<engine::Rigidbody2D>()->IsKinematic());
    }
  }
}

TEST(WorldStageLayout, NewGameFromALaterStageParksThatStageAndTheRest) {
  World w;
  w.generator->InitializeStages();
  // Stands for a run that ended in stage 3. The second set-up chains only as far as stage 2 and
  // leaves lastXPosition there; counting the parked stages would chain the next ones from -50.
  w.assets->currentStage = w.stages[3];
  w.generator->InitializeStages();
  ExpectChainedAhead(w, 2, 2, 8.7f);
  for (int i : {3, 4, 5}) EXPECT_EQ(w.stages[static_cast<std::size_t>(i)]->Position(), (Vector3{-50.0f, 0.0f, 0.0f}));
  const float afterSetUp = w.generator->lastXPosition;
  EXPECT_EQ(afterSetUp, w.X(2));

  // The first landing of the new game moves them ahead, chained from the set-up's last placement.
  w.assets->currentStage = w.stages[0];
  // The parked stages lie 50 behind stage 0, past the buffer of 10, so ordinary recycling picks
  // them up, while stages 0 to 2 are not behind and stay.
  for (engine::Transform* s : w.stages) w.generator->RegenerateStage(s);
  ExpectChainedAhead(w, 3, 5, afterSetUp);
}

TEST(WorldStageLayout, OnlyStagesStrictlyBeyondTheBufferAreRecycled) {
  struct Case {
    float behind;
    bool moved;
  };
  // The buffer is 10 and the comparison strict: exactly 10 behind stays, 10.01 moves.
  for (Case c : {Case{10.0f, false}, Case{9.5f, false}, Case{10.01f, true}, Case{30.0f, true}}) {
    World w(2);
    w.stages[0]->SetPosition({0.0f, -2.0f, 0.0f});
    w.assets->currentStage = w.stages[0];
    w.stages[1]->SetPosition({-c.behind, 1.0f, 0.0f});
    // Sets the chain's end by hand, so a recycled stage has to land between 20 + 5 and 20 + 10.
    w.generator->lastXPosition = 20.0f;
    // Live beforehand so that both outcomes show: a stage left alone keeps the flag, a recycled
    // one has it cleared.
    w.Rope(w.stages[1])->RopeEnabled = true;
    w.generator->RegenerateStage(w.stages[1]);
    SCOPED_TRACE(testing::Message() << c.behind << " behind");
    if (!c.moved) {
      EXPECT_EQ(w.stages[1]->Position(), (Vector3{-c.behind, 1.0f, 0.0f}));
      EXPECT_EQ(w.generator->lastXPosition, 20.0f);
      EXPECT_TRUE(w.Rope(w.stages[1])->RopeEnabled);
      continue;
    }
    const Vector3 p = w.stages[1]->Position();
    EXPECT_GE(p.x, 25.0f);
    EXPECT_LE(p.x, 30.0f);
    EXPECT_EQ(w.generator->lastXPosition, p.x);
    EXPECT_FALSE(w.Rope(w.stages[1])->RopeEnabled) << "a recycled stage comes back resting";
  }
}

TEST(WorldStageLayout, RealignPutsTheLandedStageAtTheOrigin) {
  World w(3);
  w.stages[0]->SetPosition({-13.7f, -2.0f, 0.0f});
  w.stages[1]->SetPosition({0.0f, 1.0f, 0.0f});
  w.stages[2]->SetPosition({13.737f, 6.25f, 0.5f});
  w.assets->trans_Character->SetPosition({13.9f, 7.0f, 0.0f});
  std::vector<Vector3> clouds;
  for (engine::Transform* c : w.assets->trans_foreGroundCloudPar->Children()) clouds.push_back(c->Position());

  w.generator->RealignWorld(w.stages[2]);

  // Only x is shifted, so the height and the depth of 0.5 survive. Subtracting 13.737 from itself
  // gives exactly zero; the other positions are rounded and need a tolerance.
  EXPECT_EQ(w.stages[2]->Position(), (Vector3{0.0f, 6.25f, 0.5f}));
  EXPECT_FLOAT_EQ(w.X(1), -13.737f);
  EXPECT_FLOAT_EQ(w.X(0), -13.7f - 13.737f);
  const Vector3 character = w.assets->trans_Character->Position();
  EXPECT_FLOAT_EQ(character.x, 13.9f - 13.737f);
  EXPECT_EQ(character.y, 7.0f);
  const auto& cloudSets = w.assets->trans_foreGroundCloudPar->Children();
  for (std::size_t i = 0; i < cloudSets.size(); ++i) {
    EXPECT_FLOAT_EQ(cloudSets[i]->Position().x, clouds[i].x - 13.737f);
    EXPECT_EQ(cloudSets[i]->Position().y, clouds[i].y);
  }
  EXPECT_EQ(w.generator->lastXPosition, 0.0f) << "nothing lies right of the origin";
}

TEST(WorldStageLayout, RealignRemembersTheFurthestStage) {
  World w(3);
  w.stages[0]->SetPosition({0.0f, -2.0f, 0.0f});
  w.stages[1]->SetPosition({8.7f, -2.0f, 0.0f});
  w.stages[2]->SetPosition({15.0f, 3.0f, 0.0f});
  w.generator->RealignWorld(w.stages[1]);
  // Stage 2 is still ahead after the shift, at 15 - 8.7 = 6.3. If the old 15 were kept, the next
  // recycled stage would be placed 8.7 too far on.
  EXPECT_FLOAT_EQ(w.generator->lastXPosition, 15.0f - 8.7f);
}

TEST(WorldStageLayout, LandingsKeepTheWorldNearTheOrigin) {
  World w(6, 3);
  w.generator->InitializeStages();
  w.Land(w.stages[0]);
  // Forty landings reuse the six stages over and over, so an error in the shift or in
  // lastXPosition would build up and break the bounds below.
  for (int landing = 1; landing <= 40; ++landing) {
    // The nearest stage ahead is the next one the character lands in.
    engine::Transform* next = nullptr;
    for (engine::Transform* s : w.stages)
      if (s->Position().x > 0.0f && (!next || s->Position().x < next->Position().x)) next = s;
    ASSERT_NE(next, nullptr) << "landing " << landing;
    const float gap = next->Position().x;
    EXPECT_GE(gap, 5.0f) << "landing " << landing;
    EXPECT_LE(gap, 10.0f) << "landing " << landing;
    w.Land(next);
    EXPECT_EQ(next->Position().x, 0.0f) << "landing " << landing;
    std::vector<float> xs;
    for (engine::Transform* s : w.stages) xs.push_back(s->Position().x);
    // Recycling leaves no stage more than 10 behind the current one, so -20 has slack; ahead, five
    // stages at gaps of up to 10 give the limit of 50.
    EXPECT_GE(*std::min_element(xs.begin(), xs.end()), -20.0f) << "landing " << landing;
    EXPECT_LE(*std::max_element(xs.begin(), xs.end()), 50.0f) << "landing " << landing;
  }
}

TEST(WorldStageLayout, ContinuePointIsAboveTheLeftmostRestingStage) {
  struct Case {
    std::vector<bool> live;
    int expected;  // -1: every rubber is live
  };
  const std::vector<Vector3> positions = {
      {0.0f, -2.0f, 0.0f}, {8.7f, -1.0f, 0.0f}, {-5.0f, 3.0f, 0.0f}, {-5.0f, 4.0f, 0.0f}};
  // With stages 1 and 3 resting, 3 wins at x = -5. With 1, 2 and 3 resting, 2 and 3 tie at -5 and
  // the earlier is kept, giving the point (-5, 3 + 4).
  for (const Case& c :
       {Case{{true, false, true, false}, 3}, Case{{true, false, false, false}, 2}, Case{{true, false, true, true}, 1},
        Case{{false, true, true, true}, 0}, Case{{true, true, true, true}, -1}}) {
    World w(4);
    for (std::size_t i = 0; i < positions.size(); ++i) {
      w.stages[i]->SetPosition(positions[i]);
      w.Rope(w.stages[i])->RopeEnabled = c.live[i];
    }
    const Vector3 p = w.generator->GetNextInactiveStagePosition();
    if (c.expected < 0) {
      EXPECT_EQ(p, (Vector3{999.0f, 999.0f, 0.0f}));
      continue;
    }
    const Vector3 s = positions[static_cast<std::size_t>(c.expected)];
    EXPECT_EQ(p, (Vector3{s.x, s.y + 4.0f, 0.0f})) << "expected stage " << c.expected;
  }
}

TEST(WorldRopeConnector, LiveLineFollowsTheSegmentsEveryFrame) {
  World w(1);
  engine::Transform* segments = w.Segments(w.stages[0]);
  auto* line = segments->gameObject().GetComponent<engine::LineRenderer>();
  game::GO_RopeConnector* rope = w.Rope(w.stages[0]);
  const Vector3 drawn = line->GetPosition(3);
  for (int i = 0; i < segments->ChildCount(); ++i)
    segments->GetChild(i)->SetLocalPosition({0.1f * static_cast<float>(i), -0.3f, 2.0f});

  rope->LateUpdate();
  EXPECT_EQ(line->GetPosition(3), drawn);  // resting: the line is not redrawn

  // The segments were given a depth of 2 to show that a live line copies their x and y but keeps
  // its points at z = 0.
  rope->RopeEnabled = true;
  rope->LateUpdate();
  for (int i = 0; i < segments->ChildCount(); ++i)
    EXPECT_EQ(line->GetPosition(i), (Vector3{0.1f * static_cast<float>(i), -0.3f, 0.0f})) << "point " << i;
}

TEST(WorldRopeConnector, ConnectorThatHasNotStartedLeavesTheLine) {
  // Uses the base scene because World would already have called Start on the connector.
  PlayWorldScene w(1);
  engine::Transform* segments = w.Segments(w.stages[0]);
  auto* line = segments->gameObject().GetComponent<engine::LineRenderer>();
  const Vector3 drawn = line->GetPosition(2);
  segments->GetChild(2)->SetLocalPosition({1.0f, 1.0f, 0.0f});
  // Live on purpose: a resting line stays put anyway, so only with the flag on does the test show
  // that the missing start holds it back.
  w.Rope(w.stages[0])->RopeEnabled = true;
  w.Rope(w.stages[0])->LateUpdate();
  EXPECT_EQ(line->GetPosition(2), drawn);
}

}  // namespace
