<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>AboutBox</name>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報</source>
        <translation>Version Information</translation>
    </message>
    <message>
        <source>開発チーム</source>
        <translation>Developers</translation>
    </message>
</context>
<context>
    <name>BezelDialog</name>
    <message>
        <source>%1 と %2 の間</source>
        <translation>Between %1 and %2</translation>
    </message>
    <message>
        <source>ﾍﾞｾﾞﾙの幅</source>
        <translation>Bezel Widths</translation>
    </message>
</context>
<context>
    <name>Commands</name>
    <message>
        <source>ﾌｧｲﾙ(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ操作に関するｺﾏﾝﾄﾞ</source>
        <translation>Commands for files</translation>
    </message>
    <message>
        <source>最近使ったﾌｧｲﾙ(&amp;R)</source>
        <translation>&amp;Recent Files</translation>
    </message>
    <message>
        <source>最近使ったﾌｧｲﾙを開く</source>
        <translation>Open a recently used file</translation>
    </message>
    <message>
        <source>壁紙に設定：ﾓﾆﾀｰ(&amp;M)</source>
        <translation>Set as Wallpaper, &amp;Monitor</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>特殊ｺﾋﾟｰ(&amp;S)</source>
        <translation>&amp;Special Copy</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>範囲指定(&amp;A)</source>
        <translation>&amp;Area</translation>
    </message>
    <message>
        <source>全画面ｻｲｽﾞ(&amp;F)</source>
        <translation>&amp;Full Screen Sizes</translation>
    </message>
    <message>
        <source>画面２分割ｻｲｽﾞ(&amp;H)</source>
        <translation>&amp;Half Screen Sizes</translation>
    </message>
    <message>
        <source>ｳｨﾝﾄﾞｳ(&amp;W)</source>
        <translation>&amp;Window</translation>
    </message>
    <message>
        <source>ｳｨﾝﾄﾞｳ操作に関するｺﾏﾝﾄﾞ</source>
        <translation>Commands for windows</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>ﾄﾋﾟｯｸの検索</source>
        <translation>Search the help topics</translation>
    </message>
    <message>
        <source>新規作成(&amp;N)</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>新規ﾌｧｲﾙの作成</source>
        <translation>Create a new file</translation>
    </message>
    <message>
        <source>開く(&amp;O)</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>既存のﾌｧｲﾙを開く</source>
        <translation>Open an existing file</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>閉じる(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙを閉じる</source>
        <translation>Close the file</translation>
    </message>
    <message>
        <source>上書き保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙを保存する</source>
        <translation>Save the file</translation>
    </message>
    <message>
        <source>上書き保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>名前を付けて保存(&amp;A)...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙに別の名前を付けて保存</source>
        <translation>Save the file under another name</translation>
    </message>
    <message>
        <source>壁紙に設定：中央(&amp;W)</source>
        <translation>Set as &amp;Wallpaper, Centred</translation>
    </message>
    <message>
        <source>壁紙に設定：タイル(&amp;T)</source>
        <translation>Set as Wallpaper, &amp;Tiled</translation>
    </message>
    <message>
        <source>壁紙に設定：ﾃﾞｽｸﾄｯﾌﾟ全体(&amp;D)</source>
        <translation>Set as Wallpaper, Whole &amp;Desktop</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>ｱﾌﾟﾘｹｰｼｮﾝの終了</source>
        <translation>Quit the application</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>切り取り(&amp;T)</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>ｸﾘｯﾌﾟﾎﾞｰﾄﾞへ切り取り</source>
        <translation>Cut to the clipboard</translation>
    </message>
    <message>
        <source>ｺﾋﾟｰ(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>ｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ</source>
        <translation>Copy to the clipboard</translation>
    </message>
    <message>
        <source>ｺﾋﾟｰ</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>横縦比４：３用画像を５：４用にコピー</source>
        <translation>Copy a 4:3 Picture Stretched for 5:4</translation>
    </message>
    <message>
        <source>横縦比５：４用画像を４：３用にコピー</source>
        <translation>Copy a 5:4 Picture Stretched for 4:3</translation>
    </message>
    <message>
        <source>画面の大きさでｺﾋﾟｰ(&amp;F)</source>
        <translation>Copy &amp;Fitted to the Screen</translation>
    </message>
    <message>
        <source>範囲内の画像を範囲の画面の大きさに拡大縮小してｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ</source>
        <translation>Copy the picture in the frame to the clipboard, scaled to the size of the frame&apos;s screen</translation>
    </message>
    <message>
        <source>貼り付け(&amp;P)</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>ｸﾘｯﾌﾟﾎﾞｰﾄﾞから貼り付け</source>
        <translation>Paste from the clipboard</translation>
    </message>
    <message>
        <source>貼り付け</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>拡大(&amp;L)</source>
        <translation>Zoom &amp;In</translation>
    </message>
    <message>
        <source>縮小(&amp;S)</source>
        <translation>Zoom &amp;Out</translation>
    </message>
    <message>
        <source>全体表示(&amp;W)</source>
        <translation>Show &amp;Whole Picture</translation>
    </message>
    <message>
        <source>画像全体がｳｨﾝﾄﾞｳに収まる大きさで表示</source>
        <translation>Show the picture at the size at which all of it fits in the window</translation>
    </message>
    <message>
        <source>最大の範囲(&amp;M)</source>
        <translation>&amp;Largest Frame</translation>
    </message>
    <message>
        <source>範囲の画面の横縦比で画像に収まる最大の範囲を指定</source>
        <translation>Set the largest frame of the screen&apos;s aspect ratio that fits in the picture</translation>
    </message>
    <message>
        <source>画像の大きさに合わせる</source>
        <translation>Fit to the Picture</translation>
    </message>
    <message>
        <source>重ねて表示(&amp;C)</source>
        <translation>&amp;Cascade</translation>
    </message>
    <message>
        <source>ｳｨﾝﾄﾞｳを重なりあうように並べ直す</source>
        <translation>Arrange the windows so that they overlap</translation>
    </message>
    <message>
        <source>並べて表示(&amp;T)</source>
        <translation>&amp;Tile</translation>
    </message>
    <message>
        <source>ｳｨﾝﾄﾞｳを重ならないように並べ直す</source>
        <translation>Arrange the windows so that none overlaps another</translation>
    </message>
    <message>
        <source>ｱｲｺﾝの整列(&amp;A)</source>
        <translation>&amp;Arrange Icons</translation>
    </message>
    <message>
        <source>ｱｲｺﾝをｳｨﾝﾄﾞｳの下に並べ直す</source>
        <translation>Arrange the icons along the bottom of the window</translation>
    </message>
    <message>
        <source>すべてをｱｲｺﾝ化(&amp;M)</source>
        <translation>&amp;Minimize All</translation>
    </message>
    <message>
        <source>すべてのｳｨﾝﾄﾞｳをｱｲｺﾝ状態にする</source>
        <translation>Minimize every window</translation>
    </message>
    <message>
        <source>使用方法(&amp;H)</source>
        <translation>&amp;How to Use</translation>
    </message>
    <message>
        <source>Pictrimについて(&amp;K)</source>
        <translation>&amp;About Pictrim</translation>
    </message>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報(&amp;A)</source>
        <translation>&amp;Version</translation>
    </message>
</context>
<context>
    <name>DialogCaptions</name>
    <message>
        <source>ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ(*.bmp)</source>
        <translation>Bitmap files (*.bmp)</translation>
    </message>
    <message>
        <source>JPEGﾌｧｲﾙ(*jpeg, *.jpg)</source>
        <translation>JPEG files (*.jpeg, *.jpg)</translation>
    </message>
    <message>
        <source>JPEGﾌｧｲﾙ(*.jpg)</source>
        <translation>JPEG files (*.jpg)</translation>
    </message>
    <message>
        <source>PNGﾌｧｲﾙ(*.png)</source>
        <translation>PNG files (*.png)</translation>
    </message>
    <message>
        <source>すべての壁紙(*.bmp,*.jpeg.*.jpg)</source>
        <translation>All wallpapers (*.bmp, *.jpeg, *.jpg)</translation>
    </message>
    <message>
        <source>その他の画像</source>
        <translation>Other pictures</translation>
    </message>
</context>
<context>
    <name>DocumentWindow</name>
    <message>
        <source>範囲設定後、左ボタンドラッグで範囲移動、右ボタンを左右にドラッグで範囲のサイズ変更（縦横比固定）</source>
        <translation>Once a frame is set, drag with the left button to move it, and drag left or right with the right button to resize it (aspect ratio kept)</translation>
    </message>
    <message>
        <source>読み込み中</source>
        <translation>Loading</translation>
    </message>
    <message>
        <source>ﾌﾟﾚﾋﾞｭｰ</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>矢印キーでも範囲移動（1画素ずつ、Shiftキーを押しながらで10画素ずつ）</source>
        <translation>The arrow keys move the frame too (one pixel at a time, ten with Shift held)</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>howto.txt</source>
        <translation>howto-en.txt</translation>
    </message>
    <message>
        <source>readme.txt</source>
        <translation>readme-en.txt</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です</source>
        <translation>The bitmap image is not valid</translation>
    </message>
    <message>
        <source>ｽﾄﾘｰﾑからの読み込みｴﾗｰ</source>
        <translation>Stream read error</translation>
    </message>
    <message>
        <source>ｽﾄﾘｰﾑへの書き込みｴﾗｰ</source>
        <translation>Stream write error</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ %1 は開けません</source>
        <translation>File %1 cannot be opened</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ %1 を作成できません</source>
        <translation>File %1 cannot be created</translation>
    </message>
    <message>
        <source>JPEG error #%1</source>
        <translation>JPEG error #%1</translation>
    </message>
    <message>
        <source>拡張子 .%1 の画像形式は処理できません</source>
        <translation>Pictures with the extension .%1 cannot be handled</translation>
    </message>
    <message>
        <source>画像がありません</source>
        <translation>There is no picture</translation>
    </message>
    <message>
        <source>メモリが足りません</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>&apos;TileWallpaper&apos; の設定に失敗しました</source>
        <translation>Setting &apos;TileWallpaper&apos; failed</translation>
    </message>
    <message>
        <source>未対応のｸﾘｯﾌﾟﾎﾞｰﾄﾞ ﾃﾞｰﾀです</source>
        <translation>The clipboard data is of an unsupported kind</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ %1 が見つからないので一覧から削除しました</source>
        <translation>File %1 was not found and has been taken off the list</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
File not found.
Please verify the correct file name was given.</translation>
    </message>
</context>
<context>
    <name>Readouts</name>
    <message>
        <source>壁紙を設定しています (Esc で中止)</source>
        <translation>Setting the wallpaper (Esc to cancel)</translation>
    </message>
    <message>
        <source>ｸﾘｯﾌﾟﾎﾞｰﾄﾞから読み込んでいます (Esc で中止)</source>
        <translation>Reading from the clipboard (Esc to cancel)</translation>
    </message>
</context>
<context>
    <name>ScreenMenus</name>
    <message>
        <source>現在の画面(&amp;S)</source>
        <translation>Current &amp;Screens</translation>
    </message>
    <message>
        <source>接続中のﾓﾆﾀｰの画素数で範囲を指定</source>
        <translation>Set a frame of a connected monitor&apos;s size in pixels</translation>
    </message>
    <message>
        <source>ﾜｲﾄﾞ画面(&amp;W)</source>
        <translation>&amp;Wide Screens</translation>
    </message>
    <message>
        <source>最近の画面の大きさで範囲を指定</source>
        <translation>Set a frame of a recent screen&apos;s size</translation>
    </message>
    <message>
        <source>横縦比%1の画面の大きさで範囲を指定</source>
        <translation>Set a frame of the size of a %1 screen</translation>
    </message>
    <message>
        <source>このﾓﾆﾀｰの画素数で範囲を指定</source>
        <translation>Set a frame of this monitor&apos;s size in pixels</translation>
    </message>
    <message>
        <source> (ﾃﾞｽｸﾄｯﾌﾟ全体)(&amp;D)</source>
        <translation> (Whole &amp;Desktop)</translation>
    </message>
    <message>
        <source>すべてのﾓﾆﾀｰを合わせたﾃﾞｽｸﾄｯﾌﾟ全体の大きさで範囲を指定</source>
        <translation>Set a frame of the size of the whole desktop, all monitors together</translation>
    </message>
    <message>
        <source>ﾃﾞｽｸﾄｯﾌﾟ全体(実寸)(&amp;R)</source>
        <translation>Whole Desktop, &amp;Real Size</translation>
    </message>
    <message>
        <source>ﾓﾆﾀｰの実際の大きさとﾍﾞｾﾞﾙの幅で並べたﾃﾞｽｸﾄｯﾌﾟ全体の大きさで範囲を指定</source>
        <translation>Set a frame of the whole desktop, its monitors laid out by their real sizes and the bezels&apos; widths</translation>
    </message>
    <message>
        <source>ﾍﾞｾﾞﾙの幅(&amp;B)...</source>
        <translation>&amp;Bezel Widths...</translation>
    </message>
    <message>
        <source>隣り合うﾓﾆﾀｰの間のﾍﾞｾﾞﾙの幅をmm単位で設定</source>
        <translation>Set the widths of the bezels between neighbouring monitors, in mm</translation>
    </message>
</context>
</TS>
