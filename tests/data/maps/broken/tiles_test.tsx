<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="tiles_test" tilewidth="62" tileheight="62" tilecount="8" columns="4">
 <image source="tiles_test.png" width="248" height="124"/>
</tileset>
