#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Text;
class GameObject;

// Draws two multi-line labels as the columns of a table: line i of `left` beside line i of `right`,
// each row as tall as its taller cell once wrapped, so that a line that wraps keeps its neighbour on
// its row. The two labels keep their texts (whoever fills them goes on doing so) and are not drawn
// themselves; the cells are: labels in rows under this object ("Row1/Left", "Row1/Right", ...) with the
// columns' font, colour and alignment. The rows fill the table's rectangle from its top; the left
// column takes `leftShare` of its width.
class TextTable : public Component {
 public:
  Text* left = nullptr;
  Text* right = nullptr;
  float leftShare = 0.7f;
  float rowGap = 8.0f;  // reference pixels between rows

  // Makes the cells of `rows` rows (while the scene is built) and hides the two source labels.
  void Build(Text& leftColumn, Text& rightColumn, int rows);
  void LateUpdate() override { Refresh(); }
  // Copies the lines into the cells and lays the rows out.
  void Refresh();

 private:
  struct Row {
    GameObject* row;
    Text* left;
    Text* right;
  };
  std::vector<Row> rows_;
};

}  // namespace engine
