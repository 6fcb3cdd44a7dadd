#pragma once
// The sheet on the clipboard, as a bitmap: the whole sheet drawn at paper scale, or the screen
// picture exactly as it is shown.
namespace sheet {

// "Grafik kopieren": the sheet at scale 1 from its top-left corner on a white clipboard picture
// of 17000 x 15000 twips (at the screen's resolution); what lies beyond is cut off. The screen
// picture and its zoom stay as they are.
void GrafikKopieren();

// "Ausschnitt kopieren": the screen picture as last drawn, desk, shadow, zoom and pan included.
void AusschnittKopieren();

} // namespace sheet
