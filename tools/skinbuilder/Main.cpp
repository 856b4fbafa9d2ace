// skinbuilder: makes the default skin's board packs, language files and demonstration from the text sources under skin/, checks
// them as the game will read them, and writes them into the program folder; on request it also
// writes a contact sheet of every picture (--sheet) or the pictures one by one (--images).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "packtool/PackWriter.h"
#include "skinbuilder/Checks.h"
#include "skinbuilder/ContactSheet.h"
#include "skinbuilder/DemoScript.h"
#include "skinbuilder/HelpPage.h"
#include "skinbuilder/InterfaceChecks.h"
#include "skinbuilder/LanguageFiles.h"
#include "skinbuilder/Packs.h"

namespace {
void Usage() {
  std::cerr << "usage: skinbuilder --skin DIR --fonts DIR [--game DIR] [--sheet FILE.png] [--images DIR]\n";
}
} // namespace

// Returns 0 on success, 1 when a check or a write fails, and 2 for wrong arguments.
int main(int argc, char** argv) {
  std::string skinDir, fontDir, gameDir, sheet, imagesDir;
  // Options come as a name and a value, so the loop moves two words at a time.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string k = argv[i], v = argv[i + 1];
    if (k == "--skin") skinDir = v;
    else if (k == "--fonts") fontDir = v;
    else if (k == "--game") gameDir = v;
    else if (k == "--sheet") sheet = v;
    else if (k == "--images") imagesDir = v;
    else {
      Usage();
      return 2;
    }
  }
  // Both sources are required, and at least one of the three outputs, since a run without any
  // would leave nothing behind.
  if (skinDir.empty() || fontDir.empty() || (gameDir.empty() && sheet.empty() && imagesDir.empty())) {
    Usage();
    return 2;
  }
  try {
    // Declared outside the inner block so that the fonts outlive every plan, pack and picture made
    // from them.
    skin::Faces faces(fontDir);
    int result = 0;
    {
      skin::PackPlan genericPlan = skin::GenericPlan(skinDir), squarePlan = skin::SquarePlan(skinDir);
      skin::Problems problems;
      // Problems are collected and not thrown, so the build goes on and one run can report faults
      // of the geometry, packs and interface together.
      for (const skin::PackPlan* plan : {&genericPlan, &squarePlan})
        for (const std::string& p : skin::CheckBoard(plan->Geometry)) problems.push_back(plan->FileName + ": " + p);
      // The generic pack must be built first, with no other pack to lean on. The square pack then
      // receives it and leaves out pictures it can take from there.
      skin::Pack generic = skin::BuildPack(genericPlan, faces, skinDir, nullptr);
      skin::Pack square = skin::BuildPack(squarePlan, faces, skinDir, &generic);
      for (const std::string& p : skin::CheckPack(genericPlan, generic, generic)) problems.push_back(p);
      for (const std::string& p : skin::CheckPack(squarePlan, square, generic)) problems.push_back(p);
      for (const std::string& p : skin::CheckAcrossPacks({&generic, &square}, generic)) problems.push_back(p);
      const std::vector<skin::LanguageText> languages = skin::ReadLanguageFiles(skinDir);
      // Both names are gathered before either interface is checked, because the board list shows
      // all boards whichever pack is loaded.
      std::vector<std::string> boardNames;
      for (const skin::Pack* p : {&generic, &square}) boardNames.push_back(skin::ParseInfoCard(*p->FindText("InfoCard.xml")).BoardName);
      for (const skin::Pack* p : {&generic, &square})
        for (const std::string& q : skin::CheckInterface(*p, generic, languages, boardNames)) problems.push_back(q);
      // One problem in either pack holds back every output, the contact sheet and single pictures
      // included, so a faulty pack never replaces a working one.
      if (!problems.empty()) {
        for (const std::string& p : problems) std::cerr << "skinbuilder: " << p << "\n";
        std::cerr << "skinbuilder: " << problems.size() << " problem(s); no pack written\n";
        result = 1;
      } else {
        // The program folder: the packs go to boards/, the language files to lng/, the
        // demonstration, the help page and the maker's link beside the program.
        if (!gameDir.empty()) {
          std::filesystem::create_directories(gameDir + "/boards");
          for (const skin::Pack* p : {&generic, &square})
            packwriter::WritePack(gameDir + "/boards/" + p->FileName, p->Entries);
          skin::WriteLanguageFiles(languages, gameDir);
          skin::WriteHelpPage(skinDir, gameDir);
          std::ofstream demo(gameDir + "/MorvadineDemo.dat", std::ios::binary | std::ios::trunc);
          demo << skin::DemoText(genericPlan.Geometry);
          if (!demo) throw std::runtime_error("cannot write " + gameDir + "/MorvadineDemo.dat");
        }
        if (!imagesDir.empty()) {
          for (const skin::Pack* p : {&generic, &square}) {
            std::string dir = imagesDir + "/" + p->FileName;
            std::filesystem::create_directories(dir);
            for (const skin::PackImage& i : p->Images)
              cairo_surface_write_to_png(i.Img->Surface(), (dir + "/" + i.Entry + ".png").c_str());
            // The scene is no entry of the pack, so the loop over Images does not reach it.
            cairo_surface_write_to_png(p->Scene->Surface(), (dir + "/scene.png").c_str());
          }
        }
        if (!sheet.empty()) {
          skin::Image img = skin::ContactSheet(faces, {&generic, &square});
          // A sheet that cannot be written turns the exit code to 1, but packs and pictures
          // written before it stay in place.
          if (cairo_surface_write_to_png(img.Surface(), sheet.c_str()) != CAIRO_STATUS_SUCCESS) {
            std::cerr << "skinbuilder: cannot write " << sheet << "\n";
            result = 1;
          }
        }
      }
    }
    return result;
  } catch (const std::exception& e) {
    // Failures thrown while drawing, reading or writing end here. Files already written by then
    // are not removed.
    std::cerr << "skinbuilder: " << e.what() << "\n";
    return 1;
  }
}
