/*
 * Holds the game's built-in texts in one constant array and hands out pointers into it, so no
 * lookup allocates or copies. Reading a text takes two steps: find gets the row for a key, then
 * text picks one language from that row. The rows are filled by position, and all six fields have
 * the same type, so two texts swapped within a row still compile and simply show in the wrong
 * language. kRowCount has to change together with the rows: with too small a count the array does
 * not compile, and with too large a count it ends in rows whose key is null.
 */
#include "text/TextTable.h"

#include <array>

namespace {

// Keep the rows in this order: lookups take the first matching key.
constexpr std::array<BUBBLE_TEXT, TextTable::kRowCount> kTexts = {{
    // key, English, Simplified Chinese, Chinese (Taiwan), Korean, Japanese
    {"TEXT_GAME_NAME", "BUBBLE\nKELVORA", "泡泡\n凯沃拉", "泡泡\n凱沃拉", "버블\n켈보라",
     "バブル\nケルヴォラ"},
    {"TEXT_GAME_LOADING", "Loading", "加载中", "載入中", "로딩 중", "読み込み中"},
    {"TEXT_MENU", "Menu", "菜单", "選單", "메뉴", "メニュー"},
    {"TEXT_MAIN_MENU", "Main Menu", "主菜单", "主選單", "메인 메뉴", "メインメニュー"},
    {"TEXT_COME_ON", "Come on", "加油", "加油", "힘내요", "がんばって"},
    {"TEXT_QUIT_GAME", "Quit Game", "退出游戏", "離開遊戲", "게임 종료", "ゲーム終了"},
    {"TEXT_BACK_GAME", "Back to Game", "返回游戏", "返回遊戲", "게임으로 돌아가기", "ゲームに戻る"},
    {"TEXT_QUIT_LEVEL", "Quit Level", "退出关卡", "離開關卡", "레벨 나가기", "レベルをやめる"},
    {"TEXT_QUIT_LEVEL_ASSURE", "Quit Level", "退出关卡", "離開關卡", "레벨 나가기",
     "レベルをやめる"},
    {"TEXT_QUIT_LEVEL_BAD_NEWS", "You will lose a life", "你将失去一颗心", "你將失去一顆心",
     "하트 하나를 잃게 돼요", "ハートが1つ減ります"},
    {"TEXT_LEVEL", "LEVEL", "关卡", "關卡", "레벨", "レベル"},
    {"TEXT_PLAY", "Play", "开始", "開始", "플레이", "プレイ"},
    {"TEXT_BUY_NOW", "Buy Now", "立即购买", "立即購買", "지금 구매", "今すぐ購入"},
    {"TEXT_WIN", "Win", "胜利", "勝利", "승리", "勝利"},
    {"TEXT_CONTACT", "Contact us", "联系我们", "聯絡我們", "문의하기", "お問い合わせ"},
    {"TEXT_BUY_BOSTTER", "Buy Boosters", "购买道具", "購買道具", "부스터 구매", "ブースター購入"},
    {"TEXT_BUY_LIFE", "Heart", "爱心", "愛心", "하트", "ハート"},
    {"TEXT_BUY_LIFE_DESCRIB", "Make Hearts Full", "补满爱心", "補滿愛心", "하트 가득 채우기",
     "ハートを満タンに"},
    {"TEXT_BUY_RAINBOW", "Rainbow Bubble", "彩虹泡泡", "彩虹泡泡", "무지개 버블",
     "レインボーバブル"},
    {"TEXT_BUY_RAINBOW_DESCRIB", "any other color bubble", "可当作任意颜色的泡泡",
     "可當作任何顏色的泡泡", "어떤 색 버블과도 맞아요", "どの色のバブルにもなる"},
    {"TEXT_BUY_BUBBLEBOX", "Bubble Box", "泡泡盒", "泡泡盒", "버블 상자", "バブルボックス"},
    {"TEXT_BUY_BUBBLEBOX_DESCRIB", "+5 Bubbles", "+5个泡泡", "+5顆泡泡", "버블 +5", "バブル+5"},
    {"TEXT_BUY_3EXCHANGE", "Three Exchange", "三球交换", "三球交換", "3개 교환", "3つ交換"},
    {"TEXT_BUY_3EXCHANGE_DESCRIB", "exchange current with two \n other bubbles",
     "当前泡泡可与另外\n两个泡泡交换", "目前的泡泡可與另外\n兩顆泡泡交換",
     "현재 버블을 다른\n버블 두 개와 교환", "今のバブルを\nほかの2つと交換"},
    {"TEXT_LEVEL_COMPLTED", "Level Completed", "关卡完成", "關卡完成", "레벨 완료", "レベルクリア"},
    {"TEXT_SCORE", "Score", "得分", "得分", "점수", "スコア"},
    {"TEXT_CONTINUE", "Continue", "继续", "繼續", "계속하기", "つづける"},
    {"TEXT_LEVEL_FAILED", "Level Failed", "闯关失败", "闖關失敗", "레벨 실패", "レベル失敗"},
    {"TEXT_LEVEL_REYTRY", "Retry", "重试", "重試", "다시 하기", "リトライ"},
    {"TEXT_SAVE_TITLE", "So Close", "就差一点", "就差一點", "아까워요", "あと少し"},
    {"TEXT_SAVE_REMIND1", "Save a life", "保住一颗心", "保住一顆心", "하트 지키기",
     "ハートを守ろう"},
    {"TEXT_SAVE_REMIND2", "+5 bubbles", "+5个泡泡", "+5顆泡泡", "버블 +5", "バブル+5"},
    {"TEXT_HELP_TAP", "Tap screen to\n shoot bubbles", "点击屏幕\n发射泡泡", "點擊螢幕\n發射泡泡",
     "화면을 탭해서\n버블을 쏘세요", "画面をタップして\nバブルを発射"},
    {"TEXT_HELP_HOLD", "Hold to change\n shoot directions", "按住屏幕\n调整发射方向",
     "按住螢幕\n調整發射方向", "누른 채로 움직여\n발사 방향을 바꾸세요",
     "長押しで\n発射の向きを変える"},
    {"TEXT_HELP_AIM", "Get enough bones\nto win this level", "收集足够的骨头\n就能过关",
     "收集足夠的骨頭\n就能過關", "뼈다귀를 충분히 모아\n레벨을 깨세요",
     "骨を十分に集めて\nクリアしよう"},
    {"TEXT_HELP_EXCHANGE", "Tap this area to\n exchange bubble", "点击这里\n交换泡泡",
     "點擊這裡\n交換泡泡", "이곳을 탭해서\n버블을 바꾸세요", "ここをタップして\nバブルを交換"},
    {"TEXT_HELP_RAINBOW", "Tap to use rainbow\n bubble", "点击使用\n彩虹泡泡", "點擊使用\n彩虹泡泡",
     "탭해서 무지개\n버블을 쓰세요", "タップして\nレインボーバブルを使う"},
    {"TEXT_HELP_3EXCHANGE", "Tap to use\n3-Exchange bubble", "点击使用\n三球交换",
     "點擊使用\n三球交換", "탭해서\n3개 교환을 쓰세요", "タップして\n3つ交換を使う"},
    {"TEXT_HELP_ADDBUBBLE", "Tap to add more\n bubbles", "点击增加\n更多泡泡", "點擊增加\n更多泡泡",
     "탭해서 버블을\n더 추가하세요", "タップして\nバブルを追加"},
    {"TEXT_HELP_ROTATE", "Bubbles rotate by\n shooting", "射中泡泡\n它们就会转动",
     "射中泡泡\n它們就會轉動", "버블을 맞히면\n빙글 돌아요", "バブルに当てると\nくるっと回る"},
    // The pause and the keys on the title screen's help.
    // Over the title of a second copy of the game, which saves nothing.
    {"TEXT_NOT_SAVING", "The game is already open\nin another window.\nThis copy will not save.",
     "游戏已经在\n另一个窗口打开。\n这里的进度不会保存。",
     "遊戲已經在\n另一個視窗開啟。\n這裡的進度不會儲存。",
     "게임이 이미 다른 창에서\n열려 있어요.\n이 창은 저장되지 않아요.",
     "ゲームはすでに別のウィンドウで\n開いています。\nここでは保存されません。"},
    {"TEXT_NOT_SAVING_PLAY", "Tap here to play without saving", "点这里继续玩（不保存）",
     "點這裡繼續玩（不儲存）", "여기를 탭하면 저장 없이 계속", "タップして保存せずに遊ぶ"},
    {"TEXT_PAUSED", "Paused", "已暂停", "已暫停", "일시 정지", "一時停止"},
    {"TEXT_PAUSED_RESUME", "Tap here to play on", "点这里继续", "點這裡繼續", "여기를 탭하면 계속",
     "ここをタップでつづける"},
    {"TEXT_HELP_KEYS", "Keys", "按键", "按鍵", "키", "キー"},
    {"TEXT_KEY_AIM", "Turn the aim", "调整方向", "調整方向", "조준 돌리기", "ねらいを回す"},
    {"TEXT_KEY_SHOOT", "Shoot", "发射", "發射", "발사", "発射"},
    {"TEXT_KEY_EXCHANGE", "Exchange bubbles", "交换泡泡", "交換泡泡", "버블 교환", "バブルを交換"},
    {"TEXT_KEY_BOOSTERS", "Boosters, menu", "道具、菜单", "道具、選單", "부스터, 메뉴",
     "ブースター、メニュー"},
    {"TEXT_KEY_MENU", "Menu, close", "菜单、关闭", "選單、關閉", "메뉴, 닫기", "メニュー、閉じる"},
    {"TEXT_KEY_PAUSE", "Pause", "暂停", "暫停", "일시 정지", "一時停止"},
    {"TEXT_KEY_FULLSCREEN", "Full screen", "全屏", "全螢幕", "전체 화면", "全画面"},
    // Why a press is refused; "{}" stands for the number or time the text names.
    {"TEXT_NOT_ENOUGH_COINS", "Not enough coins", "金币不够", "金幣不夠", "코인이 부족해요",
     "コインが足りません"},
    {"TEXT_NEXT_LIFE_IN", "Next life in {}", "下一颗心 {}", "下一顆心 {}", "다음 하트까지 {}",
     "次のハートまで {}"},
    {"TEXT_UNLOCKS_AT_LEVEL", "Unlocks at level {}", "第{}关解锁", "第{}關解鎖",
     "레벨 {}에서 열려요", "レベル{}で解放"},
    {"TEXT_FIRST_PAGE", "This is the first page", "已经是第一页", "已經是第一頁", "첫 페이지예요",
     "最初のページです"},
    {"TEXT_LAST_PAGE", "This is the last page", "已经是最后一页", "已經是最後一頁",
     "마지막 페이지예요", "最後のページです"},
    // The target of a level won by clearing the board.
    {"TEXT_CLEAR_ALL", "Clear all bubbles", "消除所有泡泡", "消除所有泡泡", "버블 모두 없애기",
     "バブルを全部消す"},
    // A counting word written after a number; only Chinese has one.
    {"TEXT_GE", "", "个", "個", "", ""},
}};

}  // namespace

// The span looks straight into the constant array, which lives as long as the program, so callers
// may keep it or pointers to its rows. Its length is kRowCount, 59 at present.
std::span<const BUBBLE_TEXT> TextTable::rows() {
    return kTexts;
}

// Walks the table from the top, at most 59 comparisons per call, which is fine for filling labels.
// The returned row belongs to the table and must not be freed. Callers have to check for null
// before passing the result on, since text takes a reference.
const BUBBLE_TEXT* TextTable::find(std::string_view key) {
    for (const BUBBLE_TEXT& row : kTexts) {
        // Compares the whole key including upper and lower case: "TEXT_QUIT_LEVEL" does not match
        // the row "TEXT_QUIT_LEVEL_ASSURE". The spelling in the table is what counts, so
        // "TEXT_LEVEL_REYTRY" is found only when written just like that, and renaming a key means
        // changing its callers too. Reading row.key needs it to be non-null, which holds as long
        // as kRowCount equals the number of rows written out.
        if (key == row.key) {
            return &row;
        }
    }
    return nullptr;
}

// Returns the text exactly as stored: line breaks stay in, and a "{}" is not filled in, so "Next
// life in {}" still needs its value put in by the caller.
const char* TextTable::text(const BUBBLE_TEXT& row, TextColumn column) {
    // Picks each field by name, so the order of the TextColumn values may differ from the order of
    // the fields in BUBBLE_TEXT.
    switch (column) {
        case TextColumn::Chinese:
            return row.chinese;
        case TextColumn::ChineseTW:
            return row.chineseTW;
        case TextColumn::Korean:
            return row.korean;
        case TextColumn::Japanese:
            return row.japanese;
        // English leaves the switch for the shared return below, which also catches a column value
        // that has no case here, so the function always returns a text from the row.
        case TextColumn::English:
            break;
    }
    return row.english;
}
